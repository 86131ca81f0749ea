#include "gerar.h"

#include "registros.h"
#include "escrita/saida.h"
#include "terminal.h"
#include "windows_1252.h"

#include <Tavrel.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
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
        // A pipe has no size to measure against: then the line number alone.
        if (total_ == 0) {
            std::fprintf(stderr, "\rtavrel: linha %ju   ", linha);
        } else {
            const auto por_cento = static_cast<unsigned>(std::min<std::uintmax_t>(bytes_lidos * 100 / total_, 100));
            std::fprintf(stderr, "\rtavrel: linha %ju (%u%%)   ", linha, por_cento);
        }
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

// What the library said during the run. A full disk makes it say the same thing for every call, so
// each distinct text is shown once, and failed writes are counted by file for the summary.
struct Mensagens {
    std::string caminho_fcont;  // the path the library names when a line cannot reach the file
    std::map<std::string, std::uintmax_t> vistas;
    std::map<std::string, std::uintmax_t> falhas_escrita;  // by path, in the library's own text
    std::uintmax_t total = 0;
    bool linha_nao_gravada = false;  // during the current call, SPEDFCONT.txt could not be written
};
Mensagens mensagens;

// The library's presenter: what it would show in a modal box goes to standard error.
void TAVREL_CALL Exibe_Mensagem(const char* texto) {
    const std::string_view recebido = texto == nullptr ? "" : texto;
    ++mensagens.total;
    if (recebido.starts_with(Falha_De_Escrita)) {
        const std::string caminho(recebido.substr(Falha_De_Escrita.size()));
        ++mensagens.falhas_escrita[caminho];
        if (caminho == mensagens.caminho_fcont) mensagens.linha_nao_gravada = true;
    }
    if (++mensagens.vistas[std::string(recebido)] > 1) return;
    if (progresso_atual != nullptr) progresso_atual->Limpa();
    std::fprintf(stderr, "Tavrel: %s\n", Latin1_Para_Utf8(recebido).c_str());
}

// Lines of a stream (a file, a pipe, standard input), read piece by piece. LF, CR LF and a lone CR
// each end a line, as the editors of every platform write them.
class Leitor_Linhas {
public:
    explicit Leitor_Linhas(std::FILE* fluxo) : fluxo_(fluxo) {}

    bool Proxima(std::string& linha) {
        linha.clear();
        bool leu = false;
        for (;;) {
            if (inicio_ == fim_ && !Enche()) return leu;
            if (pula_lf_) {
                pula_lf_ = false;
                if (bloco_[inicio_] == '\n') {
                    ++inicio_;
                    ++lidos_;
                    continue;
                }
            }
            leu = true;
            size_t fim = inicio_;
            while (fim < fim_ && bloco_[fim] != '\n' && bloco_[fim] != '\r') ++fim;
            linha.append(bloco_ + inicio_, fim - inicio_);
            lidos_ += fim - inicio_;
            inicio_ = fim;
            if (fim < fim_) {
                pula_lf_ = bloco_[fim] == '\r';
                ++inicio_;
                ++lidos_;
                return true;
            }
        }
    }

    std::uintmax_t Lidos() const { return lidos_; }
    bool Falhou() const { return std::ferror(fluxo_) != 0; }

private:
    bool Enche() {
        inicio_ = 0;
        fim_ = std::fread(bloco_, 1, sizeof bloco_, fluxo_);
        return fim_ > 0;
    }

    std::FILE* fluxo_;
    char bloco_[1 << 16];
    size_t inicio_ = 0, fim_ = 0;
    bool pula_lf_ = false;
    std::uintmax_t lidos_ = 0;
};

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

// "U+0141 (Ł)", for a character the line holds but Windows-1252 lacks.
std::string Nomeia_Caractere(char32_t ponto) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "U+%04X", static_cast<unsigned>(ponto));
    std::string nome = codigo;
    if (ponto == 0xFFFD) return nome;
    nome += " (";
    Acrescenta_Ponto_UTF8(nome, ponto);
    return nome + ")";
}

// A calls file read as Windows-1252 whose bytes beyond ASCII all read as valid UTF-8 was most likely
// saved by an editor in UTF-8: its accented letters would reach the FCONT file as two bytes each.
struct Sinal_UTF8 {
    std::uintmax_t primeira_linha = 0;  // the first line with a byte beyond ASCII; 0: none yet
    bool todos_validos = true;

    void Observa(std::string_view linha, std::uintmax_t numero) {
        if (!todos_validos || !Tem_Nao_ASCII(linha)) return;
        if (primeira_linha == 0) primeira_linha = numero;
        todos_validos = UTF8_Valido(linha);
    }
    bool Parece_UTF8() const { return primeira_linha != 0 && todos_validos; }
};

}  // namespace

int Gerar(const Opcoes_Gerar& opcoes) {
    std::error_code erro;
    const bool da_entrada_padrao = opcoes.chamadas == "-";
    const std::string nome_chamadas = da_entrada_padrao ? "entrada padrão" : opcoes.chamadas.string();
    // A pipe, a terminal or a device reads as well as a file does; only a name with nothing behind
    // it, or a directory, cannot be read.
    if (!da_entrada_padrao) {
        const auto tipo = fs::status(opcoes.chamadas, erro).type();
        if (tipo == fs::file_type::not_found || tipo == fs::file_type::none)
            return Falha("arquivo de chamadas não encontrado: " + nome_chamadas);
        if (tipo == fs::file_type::directory) return Falha("o arquivo de chamadas é um diretório: " + nome_chamadas);
    }
    if (!fs::is_directory(opcoes.saida, erro))
        return Falha("diretório de saída inexistente: " + opcoes.saida.string());
    if (!fs::is_directory(opcoes.entrada, erro))
        return Falha("diretório de entrada inexistente: " + opcoes.entrada.string());
    // Without the list the library would start a run that cannot count anything right.
    if (!fs::is_regular_file(opcoes.entrada / "municipio.res", erro))
        return Falha("lista de municípios municipio.res não encontrada em " + opcoes.entrada.string());

    std::FILE* fluxo = da_entrada_padrao ? stdin : std::fopen(opcoes.chamadas.string().c_str(), "rb");
    if (fluxo == nullptr) return Falha("não foi possível ler o arquivo de chamadas: " + nome_chamadas);
    if (da_entrada_padrao) Modo_Binario(stdin);
    struct Fecha {
        std::FILE* f;
        ~Fecha() {
            if (f != stdin) std::fclose(f);
        }
    } fecha{fluxo};

    const std::string saida = Texto_Diretorio(opcoes.saida);
    const std::string entrada = Texto_Diretorio(opcoes.entrada);
    const std::string caminho_fcont = saida + Separador + "SPEDFCONT.txt";
    const std::string caminho_erro = saida + Separador + "erro.txt";
    const std::string caminho_log = saida + Separador + "log.txt";

    // The start deletes the older output files: a calls file that is one of them, under whatever
    // name or link, would be lost before it was read.
    for (const std::string* caminho : {&caminho_fcont, &caminho_erro, &caminho_log}) {
        if (Fluxo_No_Caminho(fluxo, *caminho))
            return Falha("o arquivo de chamadas (" + nome_chamadas + ") é o arquivo de saída " +
                         Caminho_Completo(*caminho) + ", que a geração apagaria; copie-o ou escolha outra --saida");
    }

    const bool tamanho_conhecido = !da_entrada_padrao && fs::is_regular_file(opcoes.chamadas, erro);
    Progresso progresso(E_Terminal(stderr), tamanho_conhecido ? fs::file_size(opcoes.chamadas, erro) : 0);
    progresso_atual = &progresso;
    mensagens = Mensagens{};
    mensagens.caminho_fcont = caminho_fcont;
    Define_Exibidor_Mensagem(Exibe_Mensagem);
    if (Inicia_SPEDFCONT(saida.c_str(), entrada.c_str()) != 0) {
        Define_Exibidor_Mensagem(nullptr);
        progresso_atual = nullptr;
        return Falha("a biblioteca recusou o início da geração");
    }

    std::uintmax_t numero = 0, recusados = 0, nao_gravados = 0, ignoradas = 0;
    Leitor_Linhas leitor(fluxo);
    std::string linha, convertida;
    Sinal_UTF8 sinal_utf8;
    const bool de_utf8 = opcoes.codificacao == Codificacao::UTF8;
    std::string_view codigo;
    std::vector<const char*> argumentos;
    while (leitor.Proxima(linha)) {
        ++numero;
        progresso.Avanca(leitor.Lidos(), numero);
        if (!de_utf8) sinal_utf8.Observa(linha, numero);
        if (linha.find_first_not_of(" \t") == std::string::npos || linha.front() == '#') continue;

        if (de_utf8 && Tem_Nao_ASCII(linha)) {
            char32_t faltante = 0;
            if (!UTF8_Para_Windows_1252(linha, convertida, faltante)) {
                Avisa_Linha(numero, faltante == 0xFFFD ? std::string("não é texto UTF-8 válido")
                                                       : "o caractere " + Nomeia_Caractere(faltante) +
                                                             " não existe em Windows-1252");
                ++ignoradas;
                continue;
            }
            linha.swap(convertida);
        }

        // The writers take C texts: a NUL would cut the argument short without a word.
        if (linha.find('\0') != std::string::npos) {
            Avisa_Linha(numero, "contém o byte NUL");
            ++ignoradas;
            continue;
        }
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
        mensagens.linha_nao_gravada = false;
        if (registro->Chama(argumentos.data()) != 0) ++(mensagens.linha_nao_gravada ? nao_gravados : recusados);
    }
    const bool leitura_falhou = leitor.Falhou();
    Finaliza_SPEDFCONT();
    progresso.Limpa();
    progresso_atual = nullptr;
    Define_Exibidor_Mensagem(nullptr);
    if (leitura_falhou) std::fprintf(stderr, "tavrel: erro ao ler %s depois da linha %ju\n", nome_chamadas.c_str(), numero);
    if (sinal_utf8.Parece_UTF8())
        std::fprintf(stderr,
                     "tavrel: aviso: %s parece estar em UTF-8 (o primeiro caractere não ASCII está na linha %ju) "
                     "e foi lido como Windows-1252: cada letra acentuada foi gravada como dois bytes; "
                     "use --codificacao utf-8\n",
                     nome_chamadas.c_str(), sinal_utf8.primeira_linha);

    std::uintmax_t falhas_escrita = 0;
    for (const auto& [caminho, vezes] : mensagens.falhas_escrita) falhas_escrita += vezes;
    const bool ha_erro = fs::exists(caminho_erro, erro);
    const auto observados = Observados_No_Log(caminho_log);
    std::printf("Linhas gravadas:           %ju\n", Conta_Linhas(caminho_fcont));
    std::printf("Registros recusados:       %ju\n", recusados);
    if (observados)
        std::printf("Registros com observações: %ju\n", *observados);
    else
        std::printf("Registros com observações: (log.txt ilegível)\n");
    if (ignoradas > 0) std::printf("Linhas ignoradas:          %ju\n", ignoradas);
    if (nao_gravados > 0)
        std::printf("Registros não gravados:    %ju (falha de escrita em SPEDFCONT.txt)\n", nao_gravados);
    if (falhas_escrita > 0) {
        std::printf("Falhas de escrita:         %ju\n", falhas_escrita);
        for (const auto& [caminho, vezes] : mensagens.falhas_escrita)
            std::printf("  %s: %ju\n", Latin1_Para_Utf8(caminho).c_str(), vezes);
    }
    if (mensagens.total > 0) {
        std::printf("Mensagens da biblioteca:   %ju", mensagens.total);
        if (mensagens.vistas.size() < mensagens.total)
            std::printf(", %s", Plural(mensagens.vistas.size(), "distinta", "distintas").c_str());
        std::printf(" (veja acima)\n");
    }
    std::printf("Arquivos:\n  %s\n  %s%s\n  %s\n", Caminho_Completo(caminho_fcont).c_str(),
                Caminho_Completo(caminho_erro).c_str(), ha_erro ? "" : " (não gerado: nada recusado nem observado)",
                Caminho_Completo(caminho_log).c_str());
    std::fflush(stdout);
    if (falhas_escrita > 0) return Saida_Falha_Escrita;
    if (leitura_falhou) return Saida_Erro;
    return recusados > 0 || nao_gravados > 0 || ignoradas > 0 ? Saida_Recusados : Saida_Ok;
}

}  // namespace tavrel::cli
