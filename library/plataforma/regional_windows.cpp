// The user's regional settings as Control Panel shows them: the short-date picture gives the order
// of day, month and year and the date separator, the time picture the time separator. Read afresh
// on every call, so a change in Control Panel reaches the next register without reloading us.
#include <windows.h>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {

// False when the setting cannot be read; an empty text is a setting too (no thousands separator).
bool Informacao(LCTYPE tipo, std::string& valor) {
    char texto[128];
    const int n = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, tipo, texto, static_cast<int>(sizeof texto));
    if (n <= 0) return false;
    valor.assign(texto, static_cast<size_t>(n - 1));
    return true;
}

bool Letra_De_Formato(char c) { return c == 'd' || c == 'M' || c == 'y' || c == 'g'; }

// A separator is used only when it is one plain ASCII character.
bool Separador_Aceitavel(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 0x20 && b < 0x80 && c != '\'';
}

// "dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd", "d. M. yyyy": the order in which d, M and y first
// appear, and the first character that follows the first field. Quoted literals are skipped.
bool Le_Data_Curta(const std::string& figura, Configuracao_Regional& r) {
    std::string ordem;
    char separador = '\0';
    bool aspas = false;
    char anterior = '\0';
    for (const char c : figura) {
        if (c == '\'') {
            aspas = !aspas;
            continue;
        }
        if (aspas) continue;
        if (c == 'd' || c == 'M' || c == 'y') {
            const char campo = c == 'd' ? 'D' : (c == 'M' ? 'M' : 'A');
            if (ordem.find(campo) == std::string::npos) ordem += campo;
        } else if (!Letra_De_Formato(c) && separador == '\0' && !ordem.empty() && Letra_De_Formato(anterior) &&
                   Separador_Aceitavel(c)) {
            separador = c;
        }
        anterior = c;
    }
    if (ordem == "DMA") r.ordem = Ordem_Data::DMA;
    else if (ordem == "MDA") r.ordem = Ordem_Data::MDA;
    else if (ordem == "AMD") r.ordem = Ordem_Data::AMD;
    else return false;
    if (separador == '\0') return false;
    r.separador_data = separador;
    return true;
}

// "HH:mm:ss", "h:mm:ss tt", "tt hh:mm:ss": the character right after the hours.
bool Le_Hora(const std::string& figura, Configuracao_Regional& r) {
    for (size_t i = 0; i + 1 < figura.size(); ++i) {
        if (figura[i] != 'h' && figura[i] != 'H') continue;
        size_t j = i;
        while (j < figura.size() && (figura[j] == 'h' || figura[j] == 'H')) ++j;
        if (j < figura.size() && Separador_Aceitavel(figura[j]) && figura[j] != 'm') {
            r.separador_hora = figura[j];
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

Configuracao_Regional Le_Configuracao_Do_Usuario() {
    Configuracao_Regional r = Configuracao_Brasileira;
    std::string figura;
    Configuracao_Regional data = Configuracao_Brasileira;
    if (Informacao(LOCALE_SSHORTDATE, figura) && Le_Data_Curta(figura, data)) {
        r.ordem = data.ordem;
        r.separador_data = data.separador_data;
    }
    if (!Informacao(LOCALE_STIMEFORMAT, figura) || !Le_Hora(figura, r)) {
        if (Informacao(LOCALE_STIME, figura) && figura.size() == 1 && Separador_Aceitavel(figura[0])) {
            r.separador_hora = figura[0];
        }
    }
    std::string valor;
    if (Informacao(LOCALE_SDECIMAL, valor) && valor.size() == 1) r.separador_decimal = valor[0];
    // Some locales group digits without a separator; a separator of several bytes is not usable.
    if (Informacao(LOCALE_STHOUSAND, valor)) {
        if (valor.empty()) r.separador_milhar = '\0';
        else if (valor.size() == 1) r.separador_milhar = valor[0];
    }
    return r;
}

}  // namespace tavrel::plataforma
