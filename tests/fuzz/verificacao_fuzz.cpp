// Fuzz target of the checker of finished files: the input's bytes become a file that the checker
// reads, directly and through Verifica_Arquivo, whose report path is drawn from a small set: the
// checked file in several spellings and links, the files and lists of an active run, a fresh path.
//
// Input: byte 0 picks the report path, byte 1 holds flags (see Bandeira), the rest is the file.
//
// Invariants, any breach aborts with a description:
// - the checker reads a regular file to its end; it counts as many findings as it reports, each in
//   the compiler form, and the JSON form has one object per finding and the summary;
// - Verifica_Arquivo refuses (-1) every report path that leads to the checked file, to a list it or
//   the active run reads, or to a file of the active run, and then nothing under the scratch folder
//   changes; for the fresh path it answers the checker's error count and the report holds exactly
//   the checker's text with CR LF line ends, and nothing else changes;
// - an active run goes on: its next register is written.
// Like chamadas_fuzz.cpp it refuses to run unless tests/fuzz/confina.sh has shut it in a scratch root.
#include <Tavrel.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "verificacao.h"
#include "verificacao/tabelas.h"

namespace {

namespace vf = tavrel::verificacao;

constexpr const char* Pasta = "v";
constexpr const char* Arquivo = "v/dados/fcont.txt";
constexpr const char* Fresco = "v/outra/relatorio.txt";

enum Bandeira : std::uint8_t {
    Com_Execucao = 1,        // a run is active during the call
    Com_Erro_Txt = 2,        // and it has refused a register already, so erro.txt exists
    Com_Lista = 4,           // the call reads v/entrada/municipio.res and the tables of v/entrada/tabelas
    Arquivo_Absoluto = 8,    // the checked file is named by its absolute path
    Arquivo_Por_Vinculo = 16, // the checked file is named by its symbolic link
};

enum class Protecao { Sempre, Na_Execucao, Com_Lista_Ou_Execucao, Nenhuma };

struct Relatorio {
    std::string caminho;  // relative to the working directory; "@" stands for it in full
    Protecao protecao;
};

const Relatorio Relatorios[] = {
    {"v/dados/fcont.txt", Protecao::Sempre},
    {"./v/dados/fcont.txt", Protecao::Sempre},
    {"v//dados//fcont.txt", Protecao::Sempre},
    {"@/v/dados/fcont.txt", Protecao::Sempre},
    {"v/dados/sub/../fcont.txt", Protecao::Sempre},
    {"v/dados/simbolico.txt", Protecao::Sempre},
    {"v/dados/vinculo.txt", Protecao::Sempre},
    {"v/saida/SPEDFCONT.txt", Protecao::Na_Execucao},
    {"v/saida/./erro.txt", Protecao::Na_Execucao},
    {"v//saida/log.txt", Protecao::Na_Execucao},
    {"v/outra/para_o_log.txt", Protecao::Na_Execucao},  // a link to the run's log.txt, there or not yet
    {"v/entrada/municipio.res", Protecao::Com_Lista_Ou_Execucao},
    {"@/v/outra/../entrada/municipio.res", Protecao::Com_Lista_Ou_Execucao},
    {Fresco, Protecao::Nenhuma},
};

std::string diretorio_trabalho;

[[noreturn]] void Viola(const std::string& regra, std::string_view detalhe = {}) {
    std::fprintf(stderr, "\nINVARIANTE VIOLADA: %s\n", regra.c_str());
    if (!detalhe.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detalhe.size() > 400 ? 400 : detalhe.size()), detalhe.data());
    std::fflush(stderr);
    std::abort();
}

std::string Le(const std::string& caminho) {
    std::string r;
    if (std::FILE* f = std::fopen(caminho.c_str(), "rb")) {
        char bloco[8192];
        for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, f)) > 0;) r.append(bloco, n);
        std::fclose(f);
    }
    return r;
}

void Grava(const std::string& caminho, std::string_view conteudo) {
    // Emptied and written in place: the hard link keeps naming the same file.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Viola("nao abriu " + caminho);
    for (size_t feito = 0; feito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.data() + feito, conteudo.size() - feito);
        if (n <= 0) Viola("nao gravou " + caminho);
        feito += static_cast<size_t>(n);
    }
    ::close(fd);
}

// Everything under the scratch folder: each entry by its kind, its identity and its bytes.
using Estado = std::map<std::string, std::string>;

void Fotografa(const std::string& pasta, Estado& estado) {
    const std::vector<std::string> nomes = [&] {
        std::vector<std::string> r;
        if (DIR* d = ::opendir(pasta.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) r.emplace_back(e->d_name);
            ::closedir(d);
        }
        return r;
    }();
    for (const std::string& nome : nomes) {
        const std::string caminho = pasta + "/" + nome;
        struct stat info {};
        if (::lstat(caminho.c_str(), &info) != 0) continue;
        std::string& descricao = estado[caminho];
        descricao = std::to_string(info.st_ino) + " ";
        if (S_ISLNK(info.st_mode)) {
            char alvo[4096];
            const ssize_t n = ::readlink(caminho.c_str(), alvo, sizeof alvo);
            descricao += "-> " + std::string(alvo, n > 0 ? static_cast<size_t>(n) : 0);
        } else if (S_ISDIR(info.st_mode)) {
            descricao += "DIR";
            Fotografa(caminho, estado);
        } else {
            descricao += Le(caminho);
        }
    }
}

Estado Fotografia() {
    Estado e;
    Fotografa(Pasta, e);
    return e;
}

void Compara(const Estado& antes, const Estado& depois, const std::string& ignorado, const std::string& contexto) {
    for (const auto& [caminho, descricao] : antes) {
        if (caminho == ignorado) continue;
        const auto achado = depois.find(caminho);
        if (achado == depois.end()) Viola(contexto + ": sumiu " + caminho);
        if (achado->second != descricao) Viola(contexto + ": mudou " + caminho, achado->second);
    }
    for (const auto& [caminho, descricao] : depois) {
        if (caminho != ignorado && antes.find(caminho) == antes.end()) Viola(contexto + ": apareceu " + caminho, descricao);
    }
}

bool Acumula(void* destino, std::string_view texto) {
    *static_cast<std::string*>(destino) += texto;
    return true;
}

// The checker on its own, in both forms; what its compiler form says, and the error count.
std::string Verifica_Direto(const std::string& arquivo, const std::vector<std::string>* municipios,
                            const vf::Tabelas_Oficiais* tabelas, std::uint64_t& erros) {
    vf::Opcoes opcoes;
    opcoes.municipios = municipios;
    opcoes.tabelas = tabelas;
    std::string texto;
    vf::Relator relator;
    relator.fim_linha = "\r\n";
    relator.arquivo = arquivo;
    relator.escreve = Acumula;
    relator.destino = &texto;
    vf::Resumo resumo;
    if (vf::Verifica(arquivo, opcoes, relator, resumo) != vf::Leitura::Lido) Viola("arquivo regular nao lido");
    vf::Esvazia(relator);
    const std::string so_achados = texto;
    vf::Relata_Resumo(relator, resumo);
    if (!vf::Esvazia(relator)) Viola("relator em memoria falhou");

    std::uint64_t linhas = 0;
    for (size_t inicio = 0; inicio < so_achados.size(); ++linhas) {
        const size_t fim = so_achados.find("\r\n", inicio);
        if (fim == std::string::npos) Viola("achado sem fim de linha", so_achados.substr(inicio));
        const std::string_view linha(so_achados.data() + inicio, fim - inicio);
        const std::string prefixo = arquivo + ":";
        size_t p = prefixo.size();
        if (!linha.starts_with(prefixo) || p >= linha.size() || linha[p] < '0' || linha[p] > '9') Viola("achado fora da forma", linha);
        while (p < linha.size() && linha[p] >= '0' && linha[p] <= '9') ++p;
        const std::string_view resto = linha.substr(p);
        if ((!resto.starts_with(": erro: ") && !resto.starts_with(": aviso: ")) || !linha.ends_with("]"))
            Viola("achado fora da forma", linha);
        inicio = fim + 2;
    }
    if (linhas != resumo.erros + resumo.avisos) Viola("achados contados diferente dos relatados", texto);

    std::string json;
    vf::Relator em_json;
    em_json.forma = vf::Forma::JSON;
    em_json.arquivo = arquivo;
    em_json.escreve = Acumula;
    em_json.destino = &json;
    vf::Resumo resumo_json;
    if (vf::Verifica(arquivo, opcoes, em_json, resumo_json) != vf::Leitura::Lido) Viola("arquivo regular nao lido (JSON)");
    vf::Relata_Resumo(em_json, resumo_json);
    vf::Esvazia(em_json);
    std::uint64_t objetos = 0;
    std::string_view resto(json), ultima;
    for (size_t fim; (fim = resto.find('\n')) != std::string_view::npos; resto.remove_prefix(fim + 1), ++objetos) {
        ultima = resto.substr(0, fim);
        if (!ultima.starts_with("{\"") || !ultima.ends_with("}")) Viola("linha JSON fora da forma", ultima);
    }
    if (!resto.empty() || objetos != linhas + 1 || !ultima.starts_with("{\"resumo\": ") || resumo_json.erros != resumo.erros)
        Viola("JSON com outra contagem", json);
    erros = resumo.erros;
    return texto;
}

const char* const Lista_Municipios =
    "CODIGO  MUNICIPIO - UF\r\n1100015 Alta Floresta D'Oeste - RO\r\n2927408 Salvador - BA\r\n";

// Small official tables, so that the rules that read them run: a few codes each, some of them out of
// their validity in 2011, a referential chart of each entity with synthetic and analytic accounts.
const std::pair<const char*, const char*> Tabelas[] = {
    {"natureza_conta.txt", "versao=1 Codigo\r\n01|Ativo|01012008|\r\n04|Resultado|01012008|\r\n09|Outras|01012013|\r\n"},
    {"qualificacao_assinante.txt", "versao=1 Codigo\r\n900|Contador|01012008|\r\n203|Diretor|01012008|31122010\r\n"},
    {"situacao_especial.txt", "versao=1 Codigo\r\n0|Abertura|01012008|31122011\r\n1|Cisao|01012008|\r\n"},
    {"indicador_inicio_periodo.txt", "versao=1 Codigo\r\n0|Normal|01012008|\r\n1|Abertura|01012008|\r\n"},
    {"entidade_plano_referencial.txt", "versao=1 Codigo\r\n10|Receita|01012008|\r\n20|Cosif|01012008|\r\n"},
    {"plano_referencial_pj_geral.txt", "versao=1 Codigo\r\n1|ATIVO|01012008||S||1|1|A\r\n"
                                       "1.01.01.01.00|Caixa|01012008||A|1|2|1|A\r\n"
                                       "3.01|Receitas|01012008|31122010|A|3|2|4|A\r\n"},
    {"plano_referencial_cosif.txt", "versao=1 Codigo\r\n1|ATIVO|01012008||S||1|1|S\r\n11110006|Caixa|01012008||A|1|2|1|S\r\n"},
    {"uf.txt", "versao=1 Codigo\r\nBA|Bahia|01012008|\r\nRO|Rondonia|01012008|\r\n"},
};

void Prepara() {
    for (const char* pasta : {"v", "v/dados", "v/dados/sub", "v/entrada", "v/saida", "v/outra"}) ::mkdir(pasta, 0777);
    Grava("v/entrada/municipio.res", Lista_Municipios);
    ::mkdir("v/entrada/tabelas", 0777);
    for (const auto& [nome, conteudo] : Tabelas) Grava(std::string("v/entrada/tabelas/") + nome, conteudo);
    Grava(Arquivo, "");
    ::symlink("fcont.txt", "v/dados/simbolico.txt");
    ::link(Arquivo, "v/dados/vinculo.txt");
    ::symlink("../saida/log.txt", "v/outra/para_o_log.txt");
    char atual[4096];
    if (::getcwd(atual, sizeof atual) == nullptr) Viola("sem diretorio de trabalho");
    diretorio_trabalho = atual;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* confinado = std::getenv("TAVREL_CONFINADO");
    if (confinado == nullptr || std::strcmp(confinado, "1") != 0) {
        std::fprintf(stderr, "verificacao_fuzz: run me through tests/fuzz/confina.sh: it writes under the working directory\n");
        std::exit(2);
    }
    Prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, size_t tamanho) {
    if (tamanho < 2) return 0;
    const Relatorio& escolhido = Relatorios[dados[0] % std::size(Relatorios)];
    const std::uint8_t bandeiras = dados[1];
    const std::string_view conteudo(reinterpret_cast<const char*>(dados) + 2, tamanho - 2);

    Grava(Arquivo, conteudo);
    ::unlink(Fresco);
    const bool execucao = (bandeiras & Com_Execucao) != 0;
    if (execucao) {
        if (Inicia_SPEDFCONT("v/saida", "v/entrada") != 0) Viola("Inicia_SPEDFCONT recusou o inicio");
        if (Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000181", "BA", "", "2927408", "", "1", "1") != 0)
            Viola("Registro0000 recusado");
        if ((bandeiras & Com_Erro_Txt) != 0 && RegistroI001("X") != -1) Viola("RegistroI001(X) aceito");
    }
    const bool com_lista = (bandeiras & Com_Lista) != 0;
    bool protegido = false;
    switch (escolhido.protecao) {
        case Protecao::Sempre: protegido = true; break;
        case Protecao::Na_Execucao: protegido = execucao; break;
        case Protecao::Com_Lista_Ou_Execucao: protegido = execucao || com_lista; break;
        case Protecao::Nenhuma: break;
    }
    // A path that a host may have the report replace: drawn only as the fresh one, so that the
    // scratch folder stays as the next input expects it.
    const std::string relatorio =
        !protegido ? std::string(Fresco)
        : escolhido.caminho.starts_with("@") ? diretorio_trabalho + escolhido.caminho.substr(1)
                                               : escolhido.caminho;
    const std::string arquivo = (bandeiras & Arquivo_Por_Vinculo) != 0 ? std::string("v/dados/simbolico.txt")
                                : (bandeiras & Arquivo_Absoluto) != 0 ? diretorio_trabalho + "/" + Arquivo
                                                                        : std::string(Arquivo);
    const char* entrada = com_lista ? "v/entrada" : "";
    const std::vector<std::string> municipios = {"1100015", "2927408"};
    std::uint64_t erros = 0;
    static const vf::Tabelas_Oficiais tabelas = [] {
        vf::Tabelas_Oficiais t;
        std::string erro;
        if (vf::Carrega_Tabelas("v/entrada/tabelas", t, erro) != vf::Carga::Lidas) Viola("tabelas nao lidas", erro);
        return t;
    }();
    const std::string esperado = Verifica_Direto(arquivo, com_lista ? &municipios : nullptr, com_lista ? &tabelas : nullptr, erros);

    const Estado antes = Fotografia();
    const int r = Verifica_Arquivo(arquivo.c_str(), entrada, relatorio.c_str());
    const Estado depois = Fotografia();
    const std::string contexto = "relatorio " + relatorio + (execucao ? " com execucao" : "") + ", resposta " + std::to_string(r);
    if (protegido) {
        if (r != -1) Viola(contexto + ": caminho protegido aceito");
        Compara(antes, depois, "", contexto);
    } else {
        Compara(antes, depois, Fresco, contexto);
        const std::uint64_t limitado = erros > INT_MAX ? INT_MAX : erros;
        if (r < 0 || static_cast<std::uint64_t>(r) != limitado) Viola(contexto + ": contagem diferente do verificador (" + std::to_string(erros) + ")");
        if (Le(Fresco) != esperado) Viola(contexto + ": relatorio diferente do verificador", Le(Fresco));
    }
    if (execucao) {
        if (RegistroI001("0") != 0) Viola(contexto + ": a execucao nao seguiu");
        const std::string fcont = Le("v/saida/SPEDFCONT.txt");
        if (!fcont.starts_with("|0000|") || !fcont.ends_with("|\r\n|I001|0|\r\n") ||
            fcont.find("\n") + 1 != fcont.size() - std::strlen("|I001|0|\r\n"))
            Viola(contexto + ": SPEDFCONT.txt da execucao mudou", fcont);
        Finaliza_SPEDFCONT();
    }
    return 0;
}
