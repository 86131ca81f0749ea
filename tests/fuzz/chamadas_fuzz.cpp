// Fuzz target: turns its input into a sequence of calls of the library's exports, then checks what
// the three files say against what the calls answered. Any disagreement aborts with a description,
// which libFuzzer (or the replayer) reports like a crash.
//
// Input: one call per line (LF). A line "|NAME|arg|arg|...|" calls the export NAME: a register code
// ("0000", "I050", "9900", ...) calls its writer; INICIA, FINALIZA, TRATA and VERSAO call
// Inicia_SPEDFCONT, Finaliza_SPEDFCONT, Trata_SPEDFCONT and Info_Versao; CONTINUO calls
// Define_Modo_Continuo, with 1 when its argument is "1" and 0 otherwise, so that the next run (the
// first, when it comes first) holds its files open; a validator's own name
// ("vCNPJ", "vInscEst", ...) calls that validator. Lines that do not start with "|", and unknown
// names, are skipped, so a calls file of `tavrel gerar` is an input as it is. The last "|" is
// optional. Missing arguments are null pointers, extra ones are dropped. Inside an argument a
// backslash escapes: \p is "|", \n is LF, \\ is the backslash, \xHH any byte, \*N; repeats the
// argument's last byte until it is N bytes long (65536 at most), and an argument that is exactly \0
// is a null pointer. Any other byte, CR included, stands for itself.
//
// When the first call is not INICIA, a run is started first in "fuzz_saida" with the list in
// "fuzz_entrada", both under the working directory; a run still active at the end is ended. The
// text of INICIA goes to the library as it is ("" is the root, "/usr" is the system's), so the
// program refuses to run unless tests/fuzz/confina.sh has shut it in a scratch root.
#include <Tavrel.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escrita/leiautes.h"
#include "repasse.h"

namespace {

// ---- Exports by name ------------------------------------------------------------------------------
constexpr size_t Maximo_Argumentos = 33;
using Argumentos = fuzz::Argumentos<Maximo_Argumentos>;
using Escritor_Registro = fuzz::Escritor_Registro<Maximo_Argumentos>;

// Every writer of the export list, put in the order of the library's register rows, which is the
// order of the register table and so of the statistics rows and of the 9900 lines.
const Escritor_Registro Da_Lista[] = {
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...) \
    fuzz::Entrada<Maximo_Argumentos>(std::string_view(#nome).substr(8), nome),
#include "exportacoes.def"
};
const std::array<Escritor_Registro, std::size(Da_Lista)> Escritores = [] {
    std::array<Escritor_Registro, std::size(Da_Lista)> em_ordem;
    std::ranges::copy(Da_Lista, em_ordem.begin());
    const auto posicao = [](const Escritor_Registro& e) {
        const auto linhas = tavrel::leiautes::Todos();
        return std::ranges::find_if(linhas, [&](const tavrel::Leiaute* l) { return l->codigo == e.codigo; }) - linhas.begin();
    };
    std::ranges::sort(em_ordem, {}, posicao);
    return em_ordem;
}();
constexpr size_t Total_Tipos = std::size(Da_Lista);

struct Validador {
    std::string_view nome;
    unsigned char(TAVREL_CALL* funcao)(const char*);
};
// The validators of one text; vInscEst, of two, is called apart.
constexpr auto Um_Texto(unsigned char(TAVREL_CALL* funcao)(const char*)) { return funcao; }
constexpr auto Um_Texto(unsigned char(TAVREL_CALL*)(const char*, const char*)) {
    return static_cast<unsigned char(TAVREL_CALL*)(const char*)>(nullptr);
}
const Validador Validadores[] = {
#define TAVREL_VALIDADOR(nome, parametros, ordinal) {#nome, Um_Texto(nome)},
#include "exportacoes.def"
};

// ---- Failures -------------------------------------------------------------------------------------
std::string Visivel(std::string_view bytes, size_t limite = 400) {
    std::string r;
    for (size_t i = 0; i < bytes.size() && i < limite; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            r += "\\r";
        } else if (b == '\n') {
            r += "\\n";
        } else if (b < 0x20 || b >= 0x7F || b == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            r += hex;
        } else {
            r += static_cast<char>(b);
        }
    }
    if (bytes.size() > limite) r += "...(" + std::to_string(bytes.size()) + " bytes)";
    return r;
}

size_t numero_chamada = 0;
std::string nome_chamada;

[[noreturn]] void Viola(const std::string& regra, std::string_view detalhe = {}) {
    std::fprintf(stderr, "\nINVARIANTE VIOLADA na chamada %zu (%s): %s\n", numero_chamada, nome_chamada.c_str(),
                 regra.c_str());
    if (!detalhe.empty()) std::fprintf(stderr, "  %s\n", Visivel(detalhe).c_str());
    std::fflush(stderr);
    std::abort();
}

// ---- Messages -------------------------------------------------------------------------------------
struct Mensagens_Chamada {
    std::vector<std::string> escrita;  // paths named by "Erro ao tentar escrever no arquivo "
    bool inicio_falhou = false;        // a start check failed ("Erro. ...")
    size_t total = 0;
};
Mensagens_Chamada mensagens;

constexpr std::string_view Falha_Escrita = "Erro ao tentar escrever no arquivo ";

void TAVREL_CALL Recebe_Mensagem(const char* texto) {
    const std::string_view t = texto != nullptr ? texto : "";
    ++mensagens.total;
    if (t.starts_with(Falha_Escrita)) mensagens.escrita.emplace_back(t.substr(Falha_Escrita.size()));
    if (t.starts_with("Erro. ")) mensagens.inicio_falhou = true;
}

bool Falhou_Escrita(const std::string& caminho) {
    for (const std::string& c : mensagens.escrita)
        if (c == caminho) return true;
    return false;
}

// ---- Files ----------------------------------------------------------------------------------------
long long Tamanho(const std::string& caminho) {
    struct stat info {};
    if (::stat(caminho.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<long long>(info.st_size);
}

// Bytes [de, ate) of a file; empty when it cannot be read.
std::string Le_Trecho(const std::string& caminho, long long de, long long ate) {
    std::string r;
    if (ate <= de) return r;
    std::FILE* f = std::fopen(caminho.c_str(), "rb");
    if (f == nullptr) return r;
    if (std::fseek(f, de, SEEK_SET) == 0) {
        r.resize(static_cast<size_t>(ate - de));
        r.resize(std::fread(r.data(), 1, r.size(), f));
    }
    std::fclose(f);
    return r;
}

// ---- The model of one run -------------------------------------------------------------------------
// Only calls change the files, so the sizes measured after one call are those the next one finds.
struct Arquivo {
    std::string caminho;
    long long tamanho = 0;  // after the last call
};

struct Execucao {
    bool ativa = false;
    Arquivo fcont, erro, log;
    std::array<long long, Total_Tipos> linhas{};     // lines each writer put in SPEDFCONT.txt
    std::array<long long, Total_Tipos> recusados{};  // calls answered -1 during the run
    long long contagem_9900 = 0;                     // what the 9900 slot must count
};
Execucao execucao;

constexpr size_t Indice_9900 = 27;

void Define_Caminhos(const char* saida) {
    const std::string base = std::string(saida != nullptr ? saida : "") + '/';
    execucao.fcont = {base + "SPEDFCONT.txt", 0};
    execucao.erro = {base + "erro.txt", 0};
    execucao.log = {base + "log.txt", 0};
}

// The bytes a call appended to a file; a file that shrank or vanished is a violation, except at a
// start, which the caller handles before.
std::string Acrescimo(Arquivo& arquivo, const char* nome, bool com_anterior) {
    const long long antes = arquivo.tamanho, depois = Tamanho(arquivo.caminho);
    if (depois < antes) Viola(std::string(nome) + " encolheu de " + std::to_string(antes) + " para " + std::to_string(depois) + " bytes");
    arquivo.tamanho = depois;
    if (depois == antes) return {};
    const long long de = com_anterior && antes > 0 ? antes - 1 : antes;
    std::string trecho = Le_Trecho(arquivo.caminho, de, depois);
    if (static_cast<long long>(trecho.size()) != depois - de) Viola(std::string(nome) + " ilegivel");
    return trecho;
}

// The lines of a writer's piece of SPEDFCONT.txt, which must begin at a line start: each begins with
// "|CODE|", ends with "|" CR LF and holds no other CR or LF.
std::vector<std::string_view> Linhas_Do_Escritor(std::string_view trecho, bool tem_anterior, std::string_view codigo) {
    if (tem_anterior) {
        if (trecho.front() != '\n') Viola("linha colada ao fim da anterior em SPEDFCONT.txt", trecho);
        trecho.remove_prefix(1);
    }
    std::vector<std::string_view> linhas;
    const std::string inicio = "|" + std::string(codigo) + "|";
    while (!trecho.empty()) {
        const size_t fim = trecho.find_first_of("\r\n");
        if (fim == std::string_view::npos || trecho.compare(fim, 2, "\r\n") != 0)
            Viola("linha de " + std::string(codigo) + " sem CR LF no fim ou com CR/LF solto", trecho);
        const std::string_view linha = trecho.substr(0, fim);
        if (!linha.starts_with(inicio) || linha.size() <= inicio.size() || linha.back() != '|')
            Viola("linha de " + std::string(codigo) + " fora do formato |" + std::string(codigo) + "|...|", linha);
        linhas.push_back(linha);
        trecho.remove_prefix(fim + 2);
    }
    return linhas;
}

// A block of erro.txt: an empty line first, CR LF at the end, and the section it must have.
void Confere_Bloco_Erro(std::string_view bloco, std::string_view secao, const char* de_quem) {
    if (!bloco.starts_with("\r\n") || !bloco.ends_with("\r\n"))
        Viola(std::string("bloco de erro.txt de ") + de_quem + " sem a linha vazia inicial ou sem CR LF final", bloco);
    const std::string cabecalho = "\r\n\t" + std::string(secao) + "\r\n\t  ";
    if (bloco.find(cabecalho) == std::string_view::npos)
        Viola(std::string("bloco de erro.txt de ") + de_quem + " sem a secao " + std::string(secao), bloco);
}

constexpr std::string_view Secao_Erros = "Erro(s) do Registro:";
constexpr std::string_view Secao_Observacoes = "Observa\xe7\xe3o do Registro:";

// ---- log.txt --------------------------------------------------------------------------------------
bool Numero(std::string_view t, long long& valor) {
    if (t.empty() || t.size() > 12) return false;
    valor = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
        valor = valor * 10 + (c - '0');
    }
    return true;
}

std::vector<std::string_view> Colunas(std::string_view linha) {
    std::vector<std::string_view> r;
    for (size_t tab; (tab = linha.find('\t')) != std::string_view::npos; linha.remove_prefix(tab + 1))
        r.push_back(linha.substr(0, tab));
    r.push_back(linha);
    return r;
}

bool Percentual(std::string_view t) {
    if (t.size() < 5 || t.back() != '%') return false;
    t.remove_suffix(1);
    if (t[t.size() - 1] < '0' || t[t.size() - 1] > '9' || t[t.size() - 2] < '0' || t[t.size() - 2] > '9') return false;
    return t[0] >= '0' && t[0] <= '9';
}

// The statistics block that ended the run, against the model: one row per type that occurred, in
// table order, written equal to the lines (9900 by its own rule), refused equal to the -1 answers.
void Confere_Log(std::string_view bloco) {
    std::vector<std::string_view> linhas;
    while (!bloco.empty()) {
        const size_t fim = bloco.find("\r\n");
        if (fim == std::string_view::npos) Viola("log.txt sem CR LF no fim", bloco);
        linhas.push_back(bloco.substr(0, fim));
        bloco.remove_prefix(fim + 2);
    }
    const std::string regra(53, '-');
    if (linhas.size() < 6 || linhas[0] != "Estast\xedsticas dos Registros:" || !linhas[1].empty() ||
        linhas[2] != "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL" || linhas[3] != regra || linhas[linhas.size() - 2] != regra)
        Viola("bloco de log.txt fora do formato", linhas.empty() ? std::string_view{} : linhas[0]);

    std::array<long long, Total_Tipos> ok{}, obs{}, erros{};
    std::array<bool, Total_Tipos> tem_linha{};
    long long soma_ok = 0, soma_obs = 0, soma_erros = 0;
    size_t proximo = 0;
    for (size_t i = 4; i + 2 < linhas.size(); ++i) {
        const auto c = Colunas(linhas[i]);
        long long v[4];
        if (c.size() != 6 || !c[0].starts_with("Registro ") || !Numero(c[1], v[0]) || !Numero(c[2], v[1]) ||
            !Numero(c[3], v[2]) || !Percentual(c[4]) || !Numero(c[5], v[3]) || v[3] != v[0] + v[2] || v[1] > v[3] ||
            (v[0] == 0 && v[1] == 0 && v[2] == 0))
            Viola("linha de log.txt fora do formato", linhas[i]);
        const std::string_view codigo = c[0].substr(9);
        size_t t = proximo;
        while (t < Total_Tipos && Escritores[t].codigo != codigo) ++t;
        if (t == Total_Tipos) Viola("linha de log.txt de um tipo desconhecido ou fora da ordem", linhas[i]);
        proximo = t + 1;
        ok[t] = v[0];
        obs[t] = v[1];
        erros[t] = v[2];
        tem_linha[t] = true;
        soma_ok += v[0];
        soma_obs += v[1];
        soma_erros += v[2];
    }
    const auto total = Colunas(linhas.back());
    long long t_ok, t_obs, t_erros, t_total;
    if (total.size() != 7 || total[0] != "Total" || !total[1].empty() || !Numero(total[2], t_ok) ||
        !Numero(total[3], t_obs) || !Numero(total[4], t_erros) || !Percentual(total[5]) || !Numero(total[6], t_total) ||
        t_ok != soma_ok || t_obs != soma_obs || t_erros != soma_erros || t_total != soma_ok + soma_erros)
        Viola("linha de totais de log.txt nao soma as linhas", linhas.back());

    for (size_t t = 0; t < Total_Tipos; ++t) {
        const long long esperado_ok = t == Indice_9900 ? execucao.contagem_9900 : execucao.linhas[t];
        if (ok[t] != esperado_ok || erros[t] != execucao.recusados[t]) {
            Viola("log.txt conta " + std::string(Escritores[t].codigo) + " com OK " + std::to_string(ok[t]) +
                  " e ERROS " + std::to_string(erros[t]) + "; as chamadas deram OK " + std::to_string(esperado_ok) +
                  " (linhas no arquivo: " + std::to_string(execucao.linhas[t]) + ") e ERROS " +
                  std::to_string(execucao.recusados[t]));
        }
        if (!tem_linha[t] && (esperado_ok != 0 || execucao.recusados[t] != 0)) Viola("log.txt sem a linha de " + std::string(Escritores[t].codigo));
    }
}

// ---- Calls ----------------------------------------------------------------------------------------
void Inicia(const char* saida, const char* entrada) {
    const bool estava_ativa = execucao.ativa;
    const int r = Inicia_SPEDFCONT(saida, entrada);
    if (r == -1) {
        if (!estava_ativa) Viola("Inicia_SPEDFCONT respondeu -1 sem execucao ativa");
        for (Arquivo* a : {&execucao.fcont, &execucao.erro, &execucao.log})
            if (Tamanho(a->caminho) != a->tamanho) Viola("Inicia_SPEDFCONT recusado mexeu em " + a->caminho);
        return;
    }
    if (estava_ativa) Viola("Inicia_SPEDFCONT respondeu " + std::to_string(r) + " com uma execucao ativa");
    execucao = Execucao{};
    if (r != 0 || mensagens.inicio_falhou) {
        // A start check failed. A library that still answers 0 (and keeps a run) is ended at once:
        // the model has no run, so that the checks below stay about runs that really started.
        if (r == 0) Finaliza_SPEDFCONT();
        return;
    }
    execucao.ativa = true;
    Define_Caminhos(saida);
    if (Tamanho(execucao.fcont.caminho) != 0) Viola("SPEDFCONT.txt nao comeca vazio");
    if (Tamanho(execucao.log.caminho) != 0) Viola("log.txt nao comeca vazio");
    execucao.erro.tamanho = 0;
    const std::string avisos = Acrescimo(execucao.erro, "erro.txt", false);
    if (!avisos.empty()) Confere_Bloco_Erro(avisos, Secao_Observacoes, "Inicia_SPEDFCONT");
}

void Finaliza() {
    if (!execucao.ativa) {
        Finaliza_SPEDFCONT();
        return;
    }
    Finaliza_SPEDFCONT();
    if (!Acrescimo(execucao.fcont, "SPEDFCONT.txt", false).empty()) Viola("Finaliza_SPEDFCONT escreveu em SPEDFCONT.txt");
    if (!Acrescimo(execucao.erro, "erro.txt", false).empty()) Viola("Finaliza_SPEDFCONT escreveu em erro.txt");
    const std::string bloco = Acrescimo(execucao.log, "log.txt", false);
    if (!Falhou_Escrita(execucao.log.caminho)) {
        Confere_Log(bloco);
    } else if (!bloco.empty()) {
        Viola("log.txt com parte do bloco depois de uma falha de escrita", bloco);
    }
    execucao.ativa = false;
}

long long Gravados(size_t tipo) { return tipo == Indice_9900 ? execucao.contagem_9900 : execucao.linhas[tipo]; }

// The closing registers count what the writers put in the file before them: a block's lines and its
// closing line (9990 also the 9999 line to come), or the whole file's lines with its own; the 9900
// line its slot does not hold is counted when the 9900 set is in the file.
void Confere_Contagem(std::string_view codigo, std::string_view linha) {
    const long long linha_9900 = execucao.contagem_9900 > 0 ? 1 : 0;
    long long esperado = 0;
    if (codigo == "I990" || codigo == "J990" || codigo == "M990" || codigo == "9990") {
        esperado = codigo == "9990" ? 2 + linha_9900 : 1;
        for (size_t t = 0; t < Total_Tipos; ++t)
            if (Escritores[t].codigo[0] == codigo[0]) esperado += Gravados(t);
    } else if (codigo == "9999") {
        esperado = 1 + linha_9900;
        for (size_t t = 0; t < Total_Tipos; ++t) esperado += Gravados(t);
    } else {
        return;
    }
    const std::string esperada = "|" + std::string(codigo) + "|" + std::to_string(esperado) + "|";
    if (linha != esperada) Viola("Registro" + std::string(codigo) + " escreveu " + std::string(linha) + " em vez de " + esperada);
}

// Without a run nothing may be written; with one, a refused register leaves no line and one error
// block, a written one exactly its line and at most an observation block.
void Escreve(size_t tipo, const Argumentos& argumentos) {
    const Escritor_Registro& escritor = Escritores[tipo];
    const int r = escritor.repassa(escritor.funcao, argumentos);
    if (!execucao.ativa) {
        if (r != -1) Viola("escritor sem execucao ativa respondeu " + std::to_string(r));
        return;
    }
    if (r != 0 && r != -1) Viola("escritor respondeu " + std::to_string(r));
    const bool tem_anterior = execucao.fcont.tamanho > 0;
    const std::string trecho = Acrescimo(execucao.fcont, "SPEDFCONT.txt", true);
    const std::string bloco = Acrescimo(execucao.erro, "erro.txt", false);
    if (!Acrescimo(execucao.log, "log.txt", false).empty()) Viola("escritor escreveu em log.txt");
    const auto linhas = trecho.empty() ? std::vector<std::string_view>{}
                                       : Linhas_Do_Escritor(trecho, tem_anterior, escritor.codigo);

    if (r == -1) {
        if (!linhas.empty()) Viola("registro recusado deixou linha em SPEDFCONT.txt", trecho);
        ++execucao.recusados[tipo];
        if (!Falhou_Escrita(execucao.fcont.caminho) && !Falhou_Escrita(execucao.erro.caminho))
            Confere_Bloco_Erro(bloco, Secao_Erros, "registro recusado");
        return;
    }
    if (!bloco.empty()) Confere_Bloco_Erro(bloco, Secao_Observacoes, "registro gravado");
    if (tipo != Indice_9900) {
        if (linhas.size() != 1) Viola("registro gravado com " + std::to_string(linhas.size()) + " linhas", trecho);
        Confere_Contagem(escritor.codigo, linhas[0]);
        ++execucao.linhas[tipo];
        return;
    }
    // 9900: one line per other type already in the file, its own count when the walk reaches its
    // slot and that count is above 0, then three fixed lines; its slot counts one less than that.
    size_t tipos = 0;
    long long contagem = execucao.contagem_9900;
    for (size_t t = 0; t < Total_Tipos; ++t) {
        if (t == Indice_9900) {
            if (contagem > 0) ++contagem;
        } else if (execucao.linhas[t] > 0) {
            ++tipos;
            ++contagem;
        }
    }
    if (linhas.size() != tipos + 3)
        Viola("Registro9900 escreveu " + std::to_string(linhas.size()) + " linhas para " + std::to_string(tipos) + " tipos",
              trecho);
    size_t i = 0;
    for (size_t t = 0; t < Total_Tipos; ++t) {
        if (t == Indice_9900 || execucao.linhas[t] <= 0) continue;
        const std::string esperada = "|9900|" + std::string(Escritores[t].codigo) + "|" + std::to_string(execucao.linhas[t]) + "|";
        if (linhas[i++] != esperada) Viola("Registro9900 escreveu " + std::string(linhas[i - 1]) + " em vez de " + esperada);
    }
    for (const std::string& esperada : {"|9900|9900|" + std::to_string(contagem + 2) + "|", std::string("|9900|9990|1|"),
                                        std::string("|9900|9999|1|")}) {
        if (linhas[i++] != esperada) Viola("Registro9900 escreveu " + std::string(linhas[i - 1]) + " em vez de " + esperada);
    }
    execucao.contagem_9900 = contagem + 1;
    execucao.linhas[tipo] += static_cast<long long>(linhas.size());
}

// Text handed to Trata_SPEDFCONT is written as given and counted nowhere: its lines are left out of
// the checks, but it must not touch erro.txt or log.txt between registers.
void Trata(const char* linha) {
    Trata_SPEDFCONT(linha);
    if (!execucao.ativa) return;
    const std::string texto = linha != nullptr ? linha : "";
    const std::string trecho = Acrescimo(execucao.fcont, "SPEDFCONT.txt", false);
    if (!Falhou_Escrita(execucao.fcont.caminho) && trecho != texto + "\r\n")
        Viola("Trata_SPEDFCONT nao escreveu o texto seguido de CR LF", trecho);
    if (!Acrescimo(execucao.erro, "erro.txt", false).empty()) Viola("Trata_SPEDFCONT escreveu em erro.txt");
    if (!Acrescimo(execucao.log, "log.txt", false).empty()) Viola("Trata_SPEDFCONT escreveu em log.txt");
}

// ---- Input ----------------------------------------------------------------------------------------
constexpr size_t Maximo_Argumento = 65536;

// One argument with its escapes resolved; false for the null pointer.
bool Decodifica(std::string_view bruto, std::string& texto) {
    texto.clear();
    if (bruto == "\\0") return false;
    for (size_t i = 0; i < bruto.size() && texto.size() < Maximo_Argumento; ++i) {
        const char c = bruto[i];
        if (c != '\\' || i + 1 == bruto.size()) {
            texto += c;
            continue;
        }
        const char e = bruto[++i];
        if (e == 'p') {
            texto += '|';
        } else if (e == 'n') {
            texto += '\n';
        } else if (e == 'x' && i + 2 < bruto.size() && std::isxdigit(static_cast<unsigned char>(bruto[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(bruto[i + 2]))) {
            texto += static_cast<char>(std::strtoul(std::string(bruto.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else if (e == '*') {
            size_t n = 0, j = i + 1;
            while (j < bruto.size() && bruto[j] >= '0' && bruto[j] <= '9' && n <= Maximo_Argumento) n = n * 10 + static_cast<size_t>(bruto[j++] - '0');
            if (j < bruto.size() && bruto[j] == ';') ++j;
            i = j - 1;
            if (n > Maximo_Argumento) n = Maximo_Argumento;
            if (!texto.empty() && n > texto.size()) texto.append(n - texto.size(), texto.back());
        } else {
            texto += e;  // \\ and any other escaped byte stand for the byte
        }
    }
    if (texto.size() > Maximo_Argumento) texto.resize(Maximo_Argumento);
    return true;
}

struct Chamada {
    std::string nome;
    std::vector<std::string> textos;
    std::vector<bool> nulos;
    Argumentos argumentos{};

    void Prepara() {
        argumentos.fill(nullptr);
        for (size_t i = 0; i < textos.size() && i < Maximo_Argumentos; ++i)
            argumentos[i] = nulos[i] ? nullptr : textos[i].c_str();
    }
};

bool Le_Chamada(std::string_view linha, Chamada& chamada) {
    if (linha.empty() || linha.front() != '|') return false;
    linha.remove_prefix(1);
    if (!linha.empty() && linha.back() == '|') linha.remove_suffix(1);
    std::vector<std::string_view> partes;
    for (size_t barra; (barra = linha.find('|')) != std::string_view::npos; linha.remove_prefix(barra + 1))
        partes.push_back(linha.substr(0, barra));
    partes.push_back(linha);
    chamada.nome.assign(partes[0]);
    chamada.textos.assign(partes.size() - 1, std::string());
    chamada.nulos.assign(partes.size() - 1, false);
    for (size_t i = 1; i < partes.size() && i <= Maximo_Argumentos; ++i)
        chamada.nulos[i - 1] = !Decodifica(partes[i], chamada.textos[i - 1]);
    chamada.Prepara();
    return true;
}

void Executa(Chamada& c) {
    nome_chamada = c.nome;
    ++numero_chamada;
    mensagens = Mensagens_Chamada{};
    const Argumentos& a = c.argumentos;
    if (c.nome == "INICIA") return Inicia(a[0], a[1]);
    if (c.nome == "FINALIZA") return Finaliza();
    if (c.nome == "TRATA") return Trata(a[0]);
    if (c.nome == "CONTINUO") {
        const int r = Define_Modo_Continuo(a[0] != nullptr && std::strcmp(a[0], "1") == 0 ? 1 : 0);
        if (r != (execucao.ativa ? -1 : 0))
            Viola("Define_Modo_Continuo respondeu " + std::to_string(r) + (execucao.ativa ? " com" : " sem") + " execucao ativa");
        if (execucao.ativa) {
            for (Arquivo* arquivo : {&execucao.fcont, &execucao.erro, &execucao.log})
                if (Tamanho(arquivo->caminho) != arquivo->tamanho) Viola("Define_Modo_Continuo escreveu em " + arquivo->caminho);
        }
        return;
    }
    if (c.nome == "VERSAO") {
        if (Info_Versao() <= 0) Viola("Info_Versao respondeu " + std::to_string(Info_Versao()));
        return;
    }
    for (size_t t = 0; t < Total_Tipos; ++t)
        if (Escritores[t].codigo == c.nome) return Escreve(t, a);
    unsigned char r = 2;
    if (c.nome == "vInscEst") {
        r = vInscEst(a[0], a[1]);
    } else {
        for (const Validador& v : Validadores)
            if (v.nome == c.nome && v.funcao != nullptr) r = v.funcao(a[0]);
        if (r == 2) return;  // an unknown name calls nothing
    }
    if (r > 1) Viola("validador respondeu " + std::to_string(r));
    if (execucao.ativa) {
        for (Arquivo* arquivo : {&execucao.fcont, &execucao.erro, &execucao.log})
            if (Tamanho(arquivo->caminho) != arquivo->tamanho) Viola("validador escreveu em " + arquivo->caminho);
    }
}

// A short list with the header line and the example company's municipality, enough for the
// writers and much faster to read at every 0000 call than the full one.
void Prepara_Diretorios() {
    ::mkdir("fuzz_saida", 0777);
    ::mkdir("fuzz_entrada", 0777);
    struct stat info {};
    if (::stat("fuzz_entrada/municipio.res", &info) == 0) return;
    if (std::FILE* f = std::fopen("fuzz_entrada/municipio.res", "wb")) {
        std::fputs("CODIGO  MUNICIPIO - UF\r\n1100015 Alta Floresta D'Oeste - RO\r\n2927408 Salvador - BA\r\n"
                   "3550308 S\xe3o Paulo - SP\r\n",
                   f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* confinado = std::getenv("TAVREL_CONFINADO");
    if (confinado == nullptr || std::strcmp(confinado, "1") != 0) {
        std::fprintf(stderr, "chamadas_fuzz: run me through tests/fuzz/confina.sh: the inputs name any directory\n");
        std::exit(2);
    }
    Prepara_Diretorios();
    Define_Exibidor_Mensagem(Recebe_Mensagem);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, size_t tamanho) {
    std::string_view entrada(reinterpret_cast<const char*>(dados), tamanho);
    numero_chamada = 0;
    // Each input starts per call: a CONTINUO of an input that started no run must not carry over.
    Define_Modo_Continuo(0);
    Chamada chamada;
    bool primeira = true;
    while (!entrada.empty()) {
        const size_t fim = entrada.find('\n');
        const std::string_view linha = entrada.substr(0, fim);
        entrada.remove_prefix(fim == std::string_view::npos ? entrada.size() : fim + 1);
        if (!Le_Chamada(linha, chamada)) continue;
        if (chamada.nome == "CONTINUO" && primeira) {
            Executa(chamada);  // the mode of the run started next, by INICIA or for the first call
            continue;
        }
        if (primeira && chamada.nome != "INICIA") {
            Chamada inicio;
            Le_Chamada("|INICIA|fuzz_saida|fuzz_entrada|", inicio);
            Executa(inicio);
        }
        primeira = false;
        Executa(chamada);
    }
    if (execucao.ativa) {
        nome_chamada = "FINALIZA (fim da entrada)";
        ++numero_chamada;
        mensagens = Mensagens_Chamada{};
        Finaliza();
    }
    return 0;
}
