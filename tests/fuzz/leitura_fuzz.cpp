// Fuzz target of the reading behind `tavrel chamadas`: the input's bytes are an FCONT file, read by
// the checker's scanner with the FCONT's profiles and turned into calls by leitura::Conversor, with
// and without a rectification.
//
// Invariants, any breach aborts with a description:
// - every line of the calls is empty, a comment, or |CODE|...| with the writer's number of
//   arguments, and holds no NUL, CR or LF;
// - the differential oracle: when the conversion names nothing, the writer, run on those calls,
//   refuses none of them and writes the same lines as the input outside block 9 and the X990
//   closings, in the same order.
// Like chamadas_fuzz.cpp it refuses to run unless tests/fuzz/confina.sh has shut it in a scratch
// root: the run writes its files under the working directory.
#include <Tavrel.h>

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escrita/leiautes.h"
#include "escrita/validadores.h"
#include "leitura/abertura.h"
#include "leitura/chamadas.h"
#include "repasse.h"

namespace {

[[noreturn]] void Viola(const std::string& o_que) {
    std::fprintf(stderr, "leitura_fuzz: %s\n", o_que.c_str());
    std::abort();
}

constexpr const char* Arquivo = "leitura/fcont.txt";
constexpr std::string_view Lista_Municipios =
    "CODIGO  MUNICIPIO - UF\r\n1100015 Alta Floresta D'Oeste - RO\r\n2927408 Salvador - BA\r\n";

// ---- The writers by code, as `tavrel gerar` finds them --------------------------------------------
constexpr size_t Maximo_Argumentos = 40;
using Argumentos = fuzz::Argumentos<Maximo_Argumentos>;
using Escritor_Registro = fuzz::Escritor_Registro<Maximo_Argumentos>;

const Escritor_Registro Escritores[] = {
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...) \
    fuzz::Entrada<Maximo_Argumentos>(std::string_view(#nome).substr(8), nome),
#include "exportacoes.def"
};

const Escritor_Registro* Procura(std::string_view codigo) {
    for (const Escritor_Registro& e : Escritores)
        if (e.codigo == codigo) return &e;
    return nullptr;
}

// Block 9 and the X990 closings: the writer computes them again.
bool Recalculada(std::string_view linha) {
    return linha.starts_with("|9") || (linha.size() >= 6 && linha.substr(2, 4) == "990|");
}

std::vector<std::string> Linhas(std::string_view texto) {
    std::vector<std::string> linhas;
    while (!texto.empty()) {
        const size_t fim = texto.find('\n');
        std::string_view linha = texto.substr(0, fim);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        linhas.emplace_back(linha);
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    }
    return linhas;
}

// The calls, checked line by line; the writer's run of them when oraculo.
void Confere_Chamadas(const std::string& chamadas, bool oraculo, const std::vector<std::string>& lidas) {
    if (chamadas.find('\0') != std::string::npos || chamadas.find('\r') != std::string::npos)
        Viola("as chamadas têm NUL ou CR");
    if (oraculo && Inicia_SPEDFCONT("leitura/saida", "leitura/entrada") != 0) Viola("Inicia_SPEDFCONT recusou");
    std::string_view resto = chamadas;
    std::uint64_t numero = 0;
    while (!resto.empty()) {
        const size_t fim = resto.find('\n');
        if (fim == std::string_view::npos) Viola("chamadas sem o fim da última linha");
        std::string linha(resto.substr(0, fim));
        resto.remove_prefix(fim + 1);
        ++numero;
        if (linha.empty() || linha.front() == '#') continue;
        if (linha.size() < 2 || linha.front() != '|' || linha.back() != '|') Viola("chamada fora do formato: " + linha);
        std::vector<const char*> partes;
        for (size_t i = 0, inicio = 1; i + 1 < linha.size(); ++i) {
            if (linha[i + 1] != '|') continue;
            linha[i + 1] = '\0';
            partes.push_back(linha.data() + inicio);
            inicio = i + 2;
        }
        const Escritor_Registro* escritor = Procura(partes.front());
        if (escritor == nullptr) Viola("chamada de registro desconhecido: " + std::string(partes.front()));
        if (partes.size() - 1 != escritor->argumentos)
            Viola("chamada " + std::string(partes.front()) + " com " + std::to_string(partes.size() - 1) + " argumentos");
        if (!oraculo) continue;
        Argumentos argumentos{};
        for (size_t i = 1; i < partes.size(); ++i) argumentos[i - 1] = partes[i];
        if (escritor->repassa(escritor->funcao, argumentos) != 0)
            Viola("nada foi nomeado, mas o gravador recusou a chamada " + std::to_string(numero) + " (" +
                  std::string(partes.front()) + ")");
    }
    if (!oraculo) return;
    Finaliza_SPEDFCONT();
    std::ifstream arquivo("leitura/saida/SPEDFCONT.txt", std::ios::binary);
    const std::string gravado{std::istreambuf_iterator<char>(arquivo), {}};
    std::vector<std::string> esperadas, escritas;
    for (const std::string& l : lidas)
        if (!Recalculada(l)) esperadas.push_back(l);
    for (const std::string& l : Linhas(gravado))
        if (!Recalculada(l)) escritas.push_back(l);
    if (esperadas != escritas) {
        size_t i = 0;
        while (i < esperadas.size() && i < escritas.size() && esperadas[i] == escritas[i]) ++i;
        Viola("nada foi nomeado, mas o gravador escreveu outras linhas; a primeira diferente, a " + std::to_string(i + 1) +
              "a fora do bloco 9: lida \"" + (i < esperadas.size() ? esperadas[i] : "") + "\", escrita \"" +
              (i < escritas.size() ? escritas[i] : "") + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* confinado = std::getenv("TAVREL_CONFINADO");
    if (confinado == nullptr || std::strcmp(confinado, "1") != 0) {
        std::fprintf(stderr, "leitura_fuzz: run me through tests/fuzz/confina.sh: the run writes files here\n");
        std::exit(2);
    }
    ::mkdir("leitura", 0777);
    ::mkdir("leitura/saida", 0777);
    ::mkdir("leitura/entrada", 0777);
    if (std::FILE* f = std::fopen("leitura/entrada/municipio.res", "wb")) {
        std::fwrite(Lista_Municipios.data(), 1, Lista_Municipios.size(), f);
        std::fclose(f);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, size_t tamanho) {
    const std::string_view entrada(reinterpret_cast<const char*>(dados), tamanho);
    if (std::FILE* f = std::fopen(Arquivo, "wb")) {
        std::fwrite(entrada.data(), 1, entrada.size(), f);
        std::fclose(f);
    } else {
        Viola("não foi possível gravar a entrada");
    }
    static const std::vector<std::string> codigos = tavrel::Codigos_Municipios(Lista_Municipios);
    for (const bool retifica : {false, true}) {
        tavrel::leitura::Opcoes_Chamadas opcoes;
        opcoes.retifica = retifica;
        opcoes.recibo = "123456789";
        opcoes.codigos = &codigos;
        tavrel::leitura::Conversor conversor(opcoes);
        std::string chamadas;
        bool nomeou = false;
        std::vector<std::string> lidas;
        const auto leitura = tavrel::leitura::Le_Arquivo(Arquivo, &tavrel::leitura::Os_Perfis(),
                                                         [&](const tavrel::leitura::Linha& linha) {
                                                             if (!retifica) lidas.emplace_back(linha.texto);
                                                             const bool segue = conversor.Converte(linha);
                                                             nomeou |= !conversor.avisos.empty();
                                                             conversor.avisos.clear();
                                                             chamadas += conversor.saida;
                                                             conversor.saida.clear();
                                                             return segue;
                                                         });
        if (leitura != tavrel::leitura::Leitura::Lido) Viola("a entrada gravada não foi lida");
        const bool impedido = conversor.Conclui() != tavrel::leitura::Impedimento::Nenhum;
        chamadas += conversor.saida;
        Confere_Chamadas(chamadas, !retifica && !nomeou && !impedido, lidas);
    }
    return 0;
}
