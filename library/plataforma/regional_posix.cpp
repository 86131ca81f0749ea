// Regional settings come from the locale the process environment names, not from setlocale(): a
// host that never called setlocale still gets its user's date order, and we never change the
// process-wide state behind the host's back.
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {

// LC_ALL overrides the category, which overrides LANG, as setlocale(LC_x, "") would resolve it.
std::string Nome_Locale(const char* categoria) {
    // Tried from the strongest name to the weakest; the first with a text wins, whether or not
    // that locale is installed.
    for (const char* variavel : {"LC_ALL", categoria, "LANG"}) {
        const char* valor = std::getenv(variavel);
        // A variable set to nothing counts as unset, so LC_ALL="" still lets LANG decide.
        if (valor != nullptr && *valor != '\0') return valor;
    }
    return "C";
}

// These locales say nothing of a user's country, so the caller keeps the Brazilian values for
// them; "C.UTF-8" falls here by its prefix.
bool Locale_Neutro(const std::string& nome) {
    return nome == "C" || nome == "POSIX" || nome.rfind("C.", 0) == 0;
}

// A separator is used only when the locale gives it as one byte.
void Separador_De(std::string_view texto, char& destino) {
    // A longer or empty text leaves destino as it was: a no-break space, two bytes in UTF-8, keeps
    // the default.
    if (texto.size() == 1) destino = texto[0];
}

}  // namespace

Configuracao_Regional Interpreta_Formatos_Posix(std::string_view formato_data, std::string_view formato_hora,
                                               std::string_view decimal, std::string_view milhar) {
    Configuracao_Regional r = Configuracao_Brasileira;

    std::string data;  // expand the composite conversions first
    // "%D" becomes "%m/%d/%y", so the scan below finds MDA and '/' without knowing the composites.
    for (size_t i = 0; i < formato_data.size(); ++i) {
        if (formato_data[i] == '%' && i + 1 < formato_data.size()) {
            const char c = formato_data[i + 1];
            if (c == 'D') { data += "%m/%d/%y"; ++i; continue; }
            if (c == 'F') { data += "%Y-%m-%d"; ++i; continue; }
        }
        data += formato_data[i];
    }
    std::string ordem;
    char separador = '\0';
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] != '%') {
            // Only the first literal after the first field counts: "%d.%m.%Y" gives "DMA" and '.',
            // and text before the day is passed over.
            if (separador == '\0' && !ordem.empty()) separador = data[i];
            continue;
        }
        size_t j = i + 1;
        while (j < data.size() && (data[j] == 'E' || data[j] == 'O' || data[j] == '-' || data[j] == '_' ||
                                   data[j] == '0' || data[j] == '^' || data[j] == '#')) {
            ++j;  // flags and modifiers do not change the field
        }
        if (j >= data.size()) break;
        switch (data[j]) {
            case 'd': case 'e': ordem += 'D'; break;
            case 'm': ordem += 'M'; break;
            case 'y': case 'Y': case 'C': case 'G': ordem += 'A'; break;
            default: break;
        }
        i = j;
    }
    // An order outside these three, or a pattern with a field missing or repeated, keeps the
    // Brazilian order.
    if (ordem == "DMA") r.ordem = Ordem_Data::DMA;
    else if (ordem == "MDA") r.ordem = Ordem_Data::MDA;
    else if (ordem == "AMD") r.ordem = Ordem_Data::AMD;
    // Without exactly three fields the literal may not separate date parts, so it is not taken.
    if (ordem.size() == 3 && separador != '\0' && static_cast<unsigned char>(separador) < 0x80) {
        r.separador_data = separador;
    }

    std::string hora(formato_hora);
    if (hora.find("%T") != std::string::npos || hora.find("%R") != std::string::npos) {
        r.separador_hora = ':';
    } else {
        for (size_t i = 0; i + 2 < hora.size(); ++i) {
            if (hora[i] == '%' && (hora[i + 1] == 'H' || hora[i + 1] == 'I' || hora[i + 1] == 'k' ||
                                   hora[i + 1] == 'l')) {
                // "%H.%M.%S" gives '.'; when another conversion follows the hours directly, ':'
                // stays.
                if (hora[i + 2] != '%') r.separador_hora = hora[i + 2];
                break;
            }
        }
    }
    Separador_De(decimal, r.separador_decimal);
    // An empty text means digits are not grouped, kept as '\0'; Separador_De alone would leave the
    // '.' in place.
    if (milhar.empty()) r.separador_milhar = '\0';
    Separador_De(milhar, r.separador_milhar);
    return r;
}

Configuracao_Regional Le_Configuracao_Do_Usuario() {
    Configuracao_Regional r = Configuracao_Brasileira;

    const std::string nome_tempo = Nome_Locale("LC_TIME");
    if (!Locale_Neutro(nome_tempo)) {
        // A locale that is not installed gives null here, and the Brazilian values stand.
        if (locale_t loc = ::newlocale(LC_TIME_MASK, nome_tempo.c_str(), static_cast<locale_t>(nullptr))) {
            // The patterns belong to loc, so they are read into plain characters before it is
            // freed.
            const Configuracao_Regional t =
                Interpreta_Formatos_Posix(::nl_langinfo_l(D_FMT, loc), ::nl_langinfo_l(T_FMT, loc), ",", ".");
            // Only the time fields are copied: the separators passed above are mere fillers, and
            // LC_NUMERIC may name another locale.
            r.ordem = t.ordem;
            r.separador_data = t.separador_data;
            r.separador_hora = t.separador_hora;
            ::freelocale(loc);
        }
    }
    const std::string nome_numeros = Nome_Locale("LC_NUMERIC");
    if (!Locale_Neutro(nome_numeros)) {
        if (locale_t loc = ::newlocale(LC_NUMERIC_MASK, nome_numeros.c_str(), static_cast<locale_t>(nullptr))) {
            const Configuracao_Regional n =
                Interpreta_Formatos_Posix("", "", ::nl_langinfo_l(RADIXCHAR, loc), ::nl_langinfo_l(THOUSEP, loc));
            r.separador_decimal = n.separador_decimal;
            r.separador_milhar = n.separador_milhar;
            ::freelocale(loc);
        }
    }
    return r;
}

}  // namespace tavrel::plataforma
