/*
 * Answers yes or no on single field values, with the signature a Checagem calls, so the tests cope
 * with the closing "|" of a formatted field. Short codes go through small helpers that look at the
 * first characters or search a fixed list, and CPF and CNPJ share one check-digit routine with
 * different weights. The municipality test depends on the run: it needs one started and reads its
 * list of codes from disk at each call.
 */
#include "validadores.h"

#include <algorithm>
#include <string>

#include "campos.h"
#include "estado.h"
#include "inscricao_estadual.h"
#include "plataforma/plataforma.h"

namespace tavrel {
namespace {

constexpr std::string_view Unidades_Federacao[] = {
    "MG", "SP", "RJ", "AL", "AM", "BA", "DF", "MS", "MT", "TO", "AC", "MA", "RO", "RR",
    "PE", "RS", "PA", "PB", "CE", "GO", "SC", "ES", "AP", "PI", "RN", "SE", "PR", "EX",
};
constexpr std::string_view Versoes_Leiaute[] = {"001", "002", "003", "004", "005"};
constexpr std::string_view Tipos_Lancamento[] = {"X", "F", "TR", "TF", "TS", "EF", "IF", "IS"};

template <size_t N>
bool Pertence(std::string_view valor, const std::string_view (&conjunto)[N]) {
    for (const std::string_view item : conjunto) {
        if (valor == item) return true;
    }
    return false;
}

// Both rules give the same digit for the sums used here: remainders 0 and 1 give 0, 2 gives 9, 10
// gives 1.
int Digito_Verificador(int soma, bool regra_cnpj) {
    const int resto = soma % 11;
    if (regra_cnpj) return resto < 2 ? 0 : 11 - resto;
    const int d = 11 - resto;
    return d >= 10 ? 0 : d;
}

// Check digits of a CPF (11 digits) or CNPJ (14 digits): the digits of the number, padded with "0"
// on the right, against the weights of each check.
bool Confere_Digitos(std::string_view valor, size_t tamanho, const int* pesos1, const int* pesos2, bool regra_cnpj) {
    std::string digitos = Filtra_Numerico(valor).substr(0, tamanho);
    // A value without digits passes as a CNPJ and fails as a CPF; regra_cnpj makes no other
    // difference to the result.
    if (digitos.empty()) return regra_cnpj;
    digitos.resize(tamanho, '0');
    int d[14] = {};
    for (size_t i = 0; i < tamanho; ++i) {
        // The numeric filter can leave a comma in the text, which would otherwise enter the sums
        // as -4.
        if (digitos[i] == ',') return false;
        d[i] = digitos[i] - '0';
    }
    const size_t base = tamanho - 2;
    int soma = 0;
    for (size_t i = 0; i < base; ++i) soma += pesos1[i] * d[i];
    const int primeiro = Digito_Verificador(soma, regra_cnpj);
    soma = 0;
    for (size_t i = 0; i < base; ++i) soma += pesos2[i] * d[i];
    // The first check digit has weight 2 in the second sum. The computed digit is used, not the
    // one given; if they differ, the result is false anyway. For CPF 12345678909 the first sum is
    // 210, remainder 1, digit 0; the second is 255, remainder 2, digit 9.
    soma += 2 * primeiro;
    const int segundo = Digito_Verificador(soma, regra_cnpj);
    return primeiro == d[base] && segundo == d[base + 1];
}

// Only the first character counts, so the closing "|" does no harm. The blank test must come
// first, as front() is undefined on an empty view.
bool Primeiro_Em(std::string_view valor, std::string_view aceitos) {
    return !Em_Branco(valor) && aceitos.find(valor.front()) != std::string_view::npos;
}

// Tests presence only; the code is not compared with a list.
bool Dois_Primeiros_Preenchidos(std::string_view valor) { return !Em_Branco(valor.substr(0, 2)); }

}  // namespace

bool vCNPJ(std::string_view valor) {
    static constexpr int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    return Confere_Digitos(valor, 14, pesos1, pesos2, true);
}

bool vCPF(std::string_view valor) {
    static constexpr int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    return Confere_Digitos(valor, 11, pesos1, pesos2, false);
}

// No register writer calls it: it serves hosts that check a registration before they send it.
bool vInscEst(std::string_view inscricao, std::string_view uf) { return Inscricao_Estadual_Valida(inscricao, uf); }

bool vUF(std::string_view valor) {
    std::string uf = Filtra_Alfanumerico(valor);
    if (uf.empty()) return false;
    for (char& c : uf) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // The list is in capitals and compared exactly, hence the conversion above: "mg" passes as
    // "MG".
    return Pertence(Apara(uf), Unidades_Federacao);
}

// "12345678" passes with prefix 123 and suffix "678"; "01000000" fails, since the number must
// exceed 1000000.
bool vCEP(std::string_view valor) {
    const std::string_view cep = valor.substr(0, 8);
    if (Em_Branco(cep) || Apara(cep) == "|") return false;
    long long prefixo = 0, numero = 0;
    if (!Le_Inteiro(cep.substr(0, 3), prefixo) || !Le_Inteiro(cep, numero) || numero <= 1000000) return false;
    // substr throws when its start lies past the end, so short values get an empty suffix and are
    // refused.
    const std::string_view sufixo = cep.size() > 5 ? Apara(cep.substr(5, 3)) : std::string_view{};
    return sufixo.size() == 3 && prefixo >= 10 && prefixo <= 999;
}

std::vector<std::string> Codigos_Municipios(std::string_view lista) {
    std::vector<std::string> codigos;
    bool cabecalho = true;
    while (!lista.empty()) {
        const size_t fim = lista.find('\n');
        std::string_view linha = lista.substr(0, fim);
        lista = fim == std::string_view::npos ? std::string_view{} : lista.substr(fim + 1);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        codigos.emplace_back(linha.substr(0, 7));
    }
    // Municipio_Listado searches by halves and needs this order.
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

bool Municipio_Listado(const std::vector<std::string>& codigos, std::string_view codigo) {
    return std::binary_search(codigos.begin(), codigos.end(), codigo, std::less<>{});
}

bool vCod_Municipio(std::string_view valor) {
    if (!Verifica_Inicio()) return false;
    // Drops the last character unseen, taking it for the closing "|"; a bare code would lose its
    // last digit.
    const std::string_view codigo = valor.empty() ? valor : valor.substr(0, valor.size() - 1);
    std::string conteudo;
    // An unreadable list refuses the code.
    if (!plataforma::Le_Arquivo(Execucao.Caminho_Municipio, conteudo)) return false;
    return Municipio_Listado(Codigos_Municipios(conteudo), codigo);
}

bool vCod_Leiaute(std::string_view valor) {
    if (Em_Branco(valor)) return false;
    if (valor.back() == '|') valor.remove_suffix(1);
    return Pertence(valor, Versoes_Leiaute);
}

bool vMovimento(std::string_view valor) { return Primeiro_Em(valor, "01"); }

bool vIND_SIT_ESP(std::string_view valor) { return Primeiro_Em(valor, "1234"); }
bool vIND_INI_PER(std::string_view valor) { return Primeiro_Em(valor, "0123"); }

bool vIND_LCTO(std::string_view valor) {
    // Cut to two characters, the longest code in the list; a lone "X" or "F" still matches whole.
    const std::string tipo = Filtra_Alfanumerico(valor).substr(0, 2);
    return !Em_Branco(tipo) && Pertence(tipo, Tipos_Lancamento);
}

bool vIND_DC(std::string_view valor) { return Primeiro_Em(valor, "CD"); }
bool vCOD_ASSIN(std::string_view valor) { return Dois_Primeiros_Preenchidos(valor); }
bool vQUALI_PJ(std::string_view valor) { return Dois_Primeiros_Preenchidos(valor); }
bool vTIPO_ESCRIT(std::string_view valor) { return Primeiro_Em(valor, "01"); }
bool vSit_Saldo_Escrituracao(std::string_view valor) { return Primeiro_Em(valor, "EINR"); }
bool vIndicativo_Permissao(std::string_view valor) { return Primeiro_Em(valor, "01"); }
bool vForma_Apuracao(std::string_view valor) { return Primeiro_Em(valor, "AT"); }
bool vIND_CTA(std::string_view valor) { return Primeiro_Em(valor, "AS"); }
bool vForma_Tributacao(std::string_view valor) { return Primeiro_Em(valor, "1234"); }
bool vIndicador_Situacao(std::string_view valor) { return Primeiro_Em(valor, "CD"); }
bool vIND_PER(std::string_view valor) { return Dois_Primeiros_Preenchidos(valor); }
bool vIndicador_Lucro(std::string_view valor) { return Primeiro_Em(valor, "CD"); }

// Unlike vMovimento, filters first, so characters before the first digit do not count.
bool vIND_MOV(std::string_view valor) {
    const std::string digitos = Filtra_Numerico(valor);
    return !digitos.empty() && (digitos.front() == '0' || digitos.front() == '1');
}

}  // namespace tavrel
