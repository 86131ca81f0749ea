#include "gerar.h"

#include "ferramentas.h"
#include "leitura.h"
#include "registros.h"
#include "terminal.h"

#include <Tavrel.h>

#include <cstdint>
#include <cstdio>
#include <map>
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

Progresso* progresso_atual = nullptr;

void Limpa_Progresso() {
    if (progresso_atual != nullptr) progresso_atual->Limpa();
}

// What the library said during the run. A full disk makes it say the same thing for every call, so
// each distinct text is shown once.
struct Mensagens {
    std::map<std::string, std::uintmax_t> vistas;
    std::uintmax_t total = 0;
};
Mensagens mensagens;

// The library's presenter: what it would show in a modal box goes to standard error.
void TAVREL_CALL Exibe_Mensagem(const char* texto) {
    const std::string_view recebido = texto == nullptr ? "" : texto;
    ++mensagens.total;
    if (++mensagens.vistas[std::string(recebido)] > 1) return;
    Limpa_Progresso();
    std::fprintf(stderr, "Tavrel: %s\n", Latin1_Para_Utf8(recebido).c_str());
}

int Falha(const std::string& mensagem) {
    std::fprintf(stderr, "tavrel: %s\n", mensagem.c_str());
    return Codigo_Erro;
}

std::string Plural(std::uintmax_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// The single calls standard error tells about, refused registers and ignored lines alike: the first
// Limite of them in all, then one line that counts the rest.
class Relatos {
public:
    static constexpr std::uintmax_t Limite = 20;

    explicit Relatos(std::string chamadas) : chamadas_(std::move(chamadas)) {}

    void Ignorada(std::uintmax_t numero, const std::string& mensagem) {
        if (!Cabe(ignoradas_omitidas_)) return;
        std::fprintf(stderr, "tavrel: linha %ju: %s; linha ignorada\n", numero, mensagem.c_str());
    }

    // CHAMADAS:LINHA: CODE recusado: and each line of the reasons Ultima_Recusa gives, in UTF-8.
    void Recusada(std::uintmax_t numero, std::string_view codigo) {
        if (!Cabe(recusados_omitidos_)) return;
        std::vector<char> motivos(static_cast<std::size_t>(Ultima_Recusa(nullptr, 0)) + 1);
        Ultima_Recusa(motivos.data(), static_cast<int>(motivos.size()));
        std::string_view resto(motivos.data());
        const std::string inicio = chamadas_ + ":" + std::to_string(numero) + ": " + std::string(codigo) + " recusado";
        if (resto.empty()) std::fprintf(stderr, "%s (motivo não registrado; veja erro.txt)\n", inicio.c_str());
        while (!resto.empty()) {
            const std::size_t fim = resto.find("\r\n");
            std::string linha;
            Acrescenta_Windows_1252_Em_UTF8(linha, resto.substr(0, fim));
            std::fprintf(stderr, "%s: %s\n", inicio.c_str(), linha.c_str());
            resto.remove_prefix(fim == std::string_view::npos ? resto.size() : fim + 2);
        }
    }

    // The count of those not shown, if any.
    void Conclui() const {
        if (recusados_omitidos_ == 0 && ignoradas_omitidas_ == 0) return;
        std::string omitidos;
        if (recusados_omitidos_ > 0) omitidos = Plural(recusados_omitidos_, "registro recusado", "registros recusados");
        if (recusados_omitidos_ > 0 && ignoradas_omitidas_ > 0) omitidos += " e ";
        if (ignoradas_omitidas_ > 0) omitidos += Plural(ignoradas_omitidas_, "linha ignorada", "linhas ignoradas");
        const bool um = recusados_omitidos_ + ignoradas_omitidas_ == 1;
        const char* mostrados = recusados_omitidos_ == 0 ? (um ? "mostrada" : "mostradas") : (um ? "mostrado" : "mostrados");
        std::fprintf(stderr, "tavrel: mais %s, não %s acima%s\n", omitidos.c_str(), mostrados,
                     recusados_omitidos_ > 0 ? "; os motivos dos registros recusados estão em erro.txt" : "");
    }

private:
    // True while under the limit; past it, counts the call among those not shown.
    bool Cabe(std::uintmax_t& omitidos) {
        if (mostrados_ >= Limite) {
            ++omitidos;
            return false;
        }
        ++mostrados_;
        Limpa_Progresso();
        return true;
    }

    std::string chamadas_;
    std::uintmax_t mostrados_ = 0, recusados_omitidos_ = 0, ignoradas_omitidas_ = 0;
};

// The directory text handed to the library: as the user gave it, without trailing separators,
// so that the file paths the library builds have a single one.
std::string Texto_Diretorio(const fs::path& diretorio) {
    std::string texto = diretorio.string();
    while (texto.size() > 1 && (texto.back() == '/' || texto.back() == Separador)) texto.pop_back();
    return texto;
}

// A line that holds no call: blank, or a comment.
bool Sem_Chamada(std::string_view linha) {
    return linha.find_first_not_of(" \t") == std::string_view::npos || linha.front() == '#';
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

// The output files as the summary lists them: each one that exists, and for one that does not, why.
struct Arquivo_Saida {
    std::string caminho;
    const char* sem_ele;  // why the run leaves none when nothing failed
    bool falhou;          // a write to it failed
};

void Lista_Arquivos(const Arquivo_Saida (&arquivos)[3]) {
    std::printf("Arquivos:\n");
    for (const Arquivo_Saida& a : arquivos) {
        std::error_code erro;
        const bool existe = fs::is_regular_file(a.caminho, erro);
        const bool falhou = a.falhou;
        std::printf("  %s%s\n", Caminho_Completo(a.caminho).c_str(),
                    existe    ? ""
                    : falhou  ? " (não gravado: falha de escrita, veja acima)"
                              : a.sem_ele);
    }
}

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
    struct Sem_Progresso {
        ~Sem_Progresso() {
            if (progresso_atual != nullptr) progresso_atual->Limpa();
            progresso_atual = nullptr;
        }
    } sem_progresso;

    Leitor_Linhas leitor(fluxo);
    std::string linha, convertida;
    std::uintmax_t numero = 0;
    Sinal_UTF8 sinal_utf8;
    const bool de_utf8 = opcoes.codificacao == Codificacao::UTF8;
    // Reads on to the next line that holds a call; false at the end of the calls.
    const auto proxima_chamada = [&] {
        while (leitor.Proxima(linha)) {
            ++numero;
            progresso.Avanca(leitor.Lidos(), numero);
            if (!de_utf8) sinal_utf8.Observa(linha, numero);
            if (!Sem_Chamada(linha)) return true;
        }
        return false;
    };

    // The run starts only for a first call: a file without any is no run, and the start would
    // replace the older files for nothing.
    if (!proxima_chamada()) {
        progresso.Limpa();
        if (leitor.Falhou()) return Falha("erro ao ler " + nome_chamadas + " depois da linha " + std::to_string(numero));
        std::fprintf(stderr,
                     "tavrel: %s não tem nenhuma chamada (%s): nada foi gerado, e os arquivos de --saida "
                     "ficaram como estavam\n",
                     nome_chamadas.c_str(), numero == 0 ? "está vazio" : "só linhas vazias e comentários");
        return Codigo_Recusados;
    }

    mensagens = Mensagens{};
    Define_Exibidor_Mensagem(Exibe_Mensagem);
    Define_Modo_Continuo(opcoes.por_chamada ? 0 : 1);
    if (Inicia_SPEDFCONT(saida.c_str(), entrada.c_str()) != 0) {
        Define_Exibidor_Mensagem(nullptr);
        return Falha("a biblioteca recusou o início da geração");
    }

    std::uintmax_t recusados = 0, nao_gravados = 0, ignoradas = 0;
    Relatos relatos(nome_chamadas);
    std::string_view codigo;
    std::vector<const char*> argumentos;
    const auto ignora = [&](const std::string& motivo) {
        relatos.Ignorada(numero, motivo);
        ++ignoradas;
    };
    do {
        if (de_utf8 && Tem_Nao_ASCII(linha)) {
            char32_t faltante = 0;
            if (!UTF8_Para_Windows_1252(linha, convertida, faltante)) {
                ignora(faltante == 0xFFFD ? std::string("não é texto UTF-8 válido")
                                          : "o caractere " + Nomeia_Caractere(faltante) + " não existe em Windows-1252");
                continue;
            }
            linha.swap(convertida);
        }

        // The writers take C texts: a NUL would cut the argument short without a word.
        if (linha.find('\0') != std::string::npos) {
            ignora("contém o byte NUL");
            continue;
        }
        if (!Separa_Campos(linha, codigo, argumentos)) {
            ignora("fora do formato |CODIGO|argumento|...|");
            continue;
        }
        const Registro* registro = Procura_Registro(codigo);
        if (registro == nullptr) {
            ignora("registro desconhecido \"" + Latin1_Para_Utf8(codigo) + "\"");
            continue;
        }
        if (argumentos.size() != registro->argumentos) {
            ignora("o registro " + std::string(codigo) + " recebe " +
                   Plural(registro->argumentos, "argumento", "argumentos") + ", a linha tem " +
                   std::to_string(argumentos.size()));
            continue;
        }
        if (registro->Chama(argumentos.data()) == 0) continue;
        if (ferramentas::Tipo_Da_Ultima_Recusa() == ferramentas::Tipo_Recusa::Escrita) {
            ++nao_gravados;  // the library said so already, once for them all
        } else {
            ++recusados;
            relatos.Recusada(numero, codigo);
        }
    } while (proxima_chamada());
    const bool leitura_falhou = leitor.Falhou();
    Finaliza_SPEDFCONT();
    progresso.Limpa();
    Define_Exibidor_Mensagem(nullptr);
    relatos.Conclui();
    if (leitura_falhou) std::fprintf(stderr, "tavrel: erro ao ler %s depois da linha %ju\n", nome_chamadas.c_str(), numero);
    if (sinal_utf8.Parece_UTF8())
        std::fprintf(stderr,
                     "tavrel: aviso: %s parece estar em UTF-8 (o primeiro caractere não ASCII está na linha %ju) "
                     "e foi lido como Windows-1252: cada letra acentuada foi gravada como dois bytes; "
                     "use --codificacao utf-8\n",
                     nome_chamadas.c_str(), sinal_utf8.primeira_linha);

    // The counts are the library's own, those its files hold.
    const ferramentas::Contagens contagens = ferramentas::Contagens_Da_Execucao();
    std::int64_t falhas_escrita = 0;
    for (const ferramentas::Falhas_Escrita& f : contagens.falhas) falhas_escrita += f.vezes;
    std::printf("Linhas gravadas:           %jd\n", static_cast<std::intmax_t>(contagens.linhas));
    std::printf("Registros recusados:       %ju\n", recusados);
    std::printf("Registros com observações: %jd\n", static_cast<std::intmax_t>(contagens.observados));
    if (ignoradas > 0) std::printf("Linhas ignoradas:          %ju\n", ignoradas);
    if (nao_gravados > 0)
        std::printf("Registros não gravados:    %ju (falha de escrita em SPEDFCONT.txt)\n", nao_gravados);
    if (falhas_escrita > 0) {
        std::printf("Falhas de escrita:         %jd\n", static_cast<std::intmax_t>(falhas_escrita));
        for (const ferramentas::Falhas_Escrita& f : contagens.falhas) {
            if (f.vezes > 0) std::printf("  %s: %jd\n", Latin1_Para_Utf8(f.caminho).c_str(), static_cast<std::intmax_t>(f.vezes));
        }
    }
    if (mensagens.total > 0) {
        std::printf("Mensagens da biblioteca:   %ju", mensagens.total);
        if (mensagens.vistas.size() < mensagens.total)
            std::printf(", %s", Plural(mensagens.vistas.size(), "distinta", "distintas").c_str());
        std::printf(" (veja acima)\n");
    }
    const bool nada_para_erro = recusados == 0 && contagens.observados == 0;
    Lista_Arquivos({{caminho_fcont, contagens.linhas == 0 ? " (não gerado: nenhuma linha gravada)" : " (não gerado)",
                     contagens.falhas[0].vezes > 0},
                    {caminho_erro, nada_para_erro ? " (não gerado: nada recusado nem observado)" : " (não gerado)",
                     contagens.falhas[1].vezes > 0},
                    {caminho_log, " (não gerado)", contagens.falhas[2].vezes > 0}});
    std::fflush(stdout);
    if (falhas_escrita > 0) return Codigo_Falha_Escrita;
    if (leitura_falhou) return Codigo_Erro;
    return recusados > 0 || nao_gravados > 0 || ignoradas > 0 ? Codigo_Recusados : Codigo_Ok;
}

}  // namespace tavrel::cli
