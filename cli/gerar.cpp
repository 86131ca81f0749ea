#include "gerar.h"

#include "registros.h"
#include "terminal.h"

#include <Tavrel.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavrel::cli {
namespace {

namespace fs = std::filesystem;

// The library concatenates directory and file name with the platform's separator.
#if defined(_WIN32)
constexpr char Separador = '\\';
#else
constexpr char Separador = '/';
#endif

// Progress on standard error, only for a person watching a terminal; redirected runs stay quiet.
class Progresso {
public:
    Progresso(bool ativo, std::uintmax_t total_bytes) : ativo_(ativo), total_(total_bytes) {}

    void Avanca(std::uintmax_t bytes_lidos, std::uintmax_t linha) {
        if (!ativo_ || (linha & 0x3FF) != 0) return;
        const auto agora = std::chrono::steady_clock::now();
        if (agora - ultimo_ < std::chrono::milliseconds(200)) return;
        ultimo_ = agora;
        const unsigned por_cento = total_ == 0 ? 100U : static_cast<unsigned>(bytes_lidos * 100 / total_);
        std::fprintf(stderr, "\rtavrel: linha %ju (%u%%)   ", linha, por_cento);
        visivel_ = true;
    }

    // Clears the progress line so that other messages start at the margin.
    void Limpa() {
        if (!visivel_) return;
        std::fputs("\r                                        \r", stderr);
        visivel_ = false;
    }

private:
    bool ativo_;
    std::uintmax_t total_;
    bool visivel_ = false;
    std::chrono::steady_clock::time_point ultimo_{};
};

Progresso* progresso_atual = nullptr;
std::uintmax_t mensagens_da_biblioteca = 0;

// The library's presenter: what it would show in a modal box goes to standard error.
void TAVREL_CALL Exibe_Mensagem(const char* texto) {
    if (progresso_atual != nullptr) progresso_atual->Limpa();
    ++mensagens_da_biblioteca;
    std::fprintf(stderr, "Tavrel: %s\n", Latin1_Para_Utf8(texto == nullptr ? "" : texto).c_str());
}

int Falha(const std::string& mensagem) {
    std::fprintf(stderr, "tavrel: %s\n", mensagem.c_str());
    return Saida_Erro;
}

void Avisa_Linha(std::uintmax_t numero, const std::string& mensagem) {
    if (progresso_atual != nullptr) progresso_atual->Limpa();
    std::fprintf(stderr, "tavrel: linha %ju: %s; linha ignorada\n", numero, mensagem.c_str());
}

// The directory text handed to the library: as the user gave it, without trailing separators,
// so that the file paths the library builds have a single one.
std::string Texto_Diretorio(const fs::path& diretorio) {
    std::string texto = diretorio.string();
    while (texto.size() > 1 && (texto.back() == '/' || texto.back() == Separador)) texto.pop_back();
    return texto;
}

// Lines of a file, counted as line feeds, reading it piece by piece.
std::uintmax_t Conta_Linhas(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::uintmax_t linhas = 0;
    char bloco[1 << 16];
    while (arquivo.read(bloco, sizeof bloco) || arquivo.gcount() > 0) {
        const std::string_view lido(bloco, static_cast<std::size_t>(arquivo.gcount()));
        for (const char c : lido) linhas += (c == '\n');
    }
    return linhas;
}

// The library counts the calls that left observations; its statistics in log.txt end with the
// totals row "Total", "", OK, OBS, ERROS, share, total, separated by tabs.
std::optional<std::uintmax_t> Observados_No_Log(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::optional<std::uintmax_t> observados;
    std::string linha;
    while (std::getline(arquivo, linha)) {
        if (!linha.starts_with("Total\t")) continue;
        std::vector<std::string_view> colunas;
        std::string_view resto(linha);
        for (std::size_t tab; (tab = resto.find('\t')) != std::string_view::npos; resto.remove_prefix(tab + 1))
            colunas.push_back(resto.substr(0, tab));
        colunas.push_back(resto);
        if (colunas.size() < 4 || colunas[3].empty()) continue;
        std::uintmax_t valor = 0;
        bool numero = true;
        for (const char c : colunas[3]) {
            if (c < '0' || c > '9') numero = false;
            valor = valor * 10 + static_cast<std::uintmax_t>(c - '0');
        }
        if (numero) observados = valor;
    }
    return observados;
}

// Splits "|CODE|a|b|" in place: every "|" becomes a NUL, so the pieces are the texts the writer
// receives. False when the line does not begin and end with "|".
bool Separa_Campos(std::string& linha, std::string_view& codigo, std::vector<const char*>& argumentos) {
    argumentos.clear();
    if (linha.size() < 2 || linha.front() != '|' || linha.back() != '|') return false;
    std::size_t inicio = 1;
    bool primeiro = true;
    for (std::size_t i = 1; i < linha.size(); ++i) {
        if (linha[i] != '|') continue;
        linha[i] = '\0';
        if (primeiro)
            codigo = std::string_view(linha.data() + inicio, i - inicio);
        else
            argumentos.push_back(linha.data() + inicio);
        primeiro = false;
        inicio = i + 1;
    }
    return true;
}

// The summary names the files the way a user can open them from anywhere.
std::string Caminho_Completo(const std::string& caminho) {
    std::error_code erro;
    const fs::path completo = fs::absolute(caminho, erro);
    return erro ? caminho : completo.lexically_normal().string();
}

std::string Plural(std::size_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace

int Gerar(const Opcoes_Gerar& opcoes) {
    std::error_code erro;
    if (!fs::is_regular_file(opcoes.chamadas, erro))
        return Falha("arquivo de chamadas não encontrado: " + opcoes.chamadas.string());
    std::ifstream chamadas(opcoes.chamadas, std::ios::binary);
    if (!chamadas) return Falha("não foi possível ler o arquivo de chamadas: " + opcoes.chamadas.string());
    if (!fs::is_directory(opcoes.saida, erro))
        return Falha("diretório de saída inexistente: " + opcoes.saida.string());
    if (!fs::is_directory(opcoes.entrada, erro))
        return Falha("diretório de entrada inexistente: " + opcoes.entrada.string());
    // Without the list the library would start a run that cannot count anything right.
    if (!fs::is_regular_file(opcoes.entrada / "municipio.res", erro))
        return Falha("lista de municípios municipio.res não encontrada em " + opcoes.entrada.string());

    const std::string saida = Texto_Diretorio(opcoes.saida);
    const std::string entrada = Texto_Diretorio(opcoes.entrada);
    const std::string caminho_fcont = saida + Separador + "SPEDFCONT.txt";
    const std::string caminho_erro = saida + Separador + "erro.txt";
    const std::string caminho_log = saida + Separador + "log.txt";

    Progresso progresso(E_Terminal(stderr), fs::file_size(opcoes.chamadas, erro));
    progresso_atual = &progresso;
    Define_Exibidor_Mensagem(Exibe_Mensagem);
    if (Inicia_SPEDFCONT(saida.c_str(), entrada.c_str()) != 0) {
        progresso_atual = nullptr;
        return Falha("a biblioteca recusou o início da geração");
    }

    std::uintmax_t numero = 0, bytes_lidos = 0, recusados = 0, ignoradas = 0;
    std::string linha;
    std::string_view codigo;
    std::vector<const char*> argumentos;
    while (std::getline(chamadas, linha)) {
        ++numero;
        bytes_lidos += linha.size() + 1;
        progresso.Avanca(bytes_lidos, numero);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.find_first_not_of(" \t") == std::string::npos || linha.front() == '#') continue;

        if (!Separa_Campos(linha, codigo, argumentos)) {
            Avisa_Linha(numero, "fora do formato |CODIGO|argumento|...|");
            ++ignoradas;
            continue;
        }
        const Registro* registro = Procura_Registro(codigo);
        if (registro == nullptr) {
            Avisa_Linha(numero, "registro desconhecido \"" + Latin1_Para_Utf8(codigo) + "\"");
            ++ignoradas;
            continue;
        }
        if (argumentos.size() != registro->argumentos) {
            Avisa_Linha(numero, "o registro " + std::string(codigo) + " recebe " +
                                    Plural(registro->argumentos, "argumento", "argumentos") + ", a linha tem " +
                                    std::to_string(argumentos.size()));
            ++ignoradas;
            continue;
        }
        if (registro->Chama(argumentos.data()) != 0) ++recusados;
    }
    Finaliza_SPEDFCONT();
    progresso.Limpa();
    progresso_atual = nullptr;
    Define_Exibidor_Mensagem(nullptr);

    const bool ha_erro = fs::exists(caminho_erro, erro);
    const auto observados = Observados_No_Log(caminho_log);
    std::printf("Linhas gravadas:           %ju\n", Conta_Linhas(caminho_fcont));
    std::printf("Registros recusados:       %ju\n", recusados);
    if (observados)
        std::printf("Registros com observações: %ju\n", *observados);
    else
        std::printf("Registros com observações: (log.txt ilegível)\n");
    if (ignoradas > 0) std::printf("Linhas ignoradas:          %ju\n", ignoradas);
    if (mensagens_da_biblioteca > 0)
        std::printf("Mensagens da biblioteca:   %ju (veja acima)\n", mensagens_da_biblioteca);
    std::printf("Arquivos:\n  %s\n  %s%s\n  %s\n", Caminho_Completo(caminho_fcont).c_str(),
                Caminho_Completo(caminho_erro).c_str(), ha_erro ? "" : " (não gerado: nada recusado nem observado)",
                Caminho_Completo(caminho_log).c_str());
    std::fflush(stdout);
    return recusados > 0 ? Saida_Recusados : Saida_Ok;
}

}  // namespace tavrel::cli
