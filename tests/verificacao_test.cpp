#include "verificacao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "apoio.h"
#include "campos.h"
#include "leiautes.h"
#include "validadores.h"
#include "verificacao/tabelas.h"

namespace tavrel::teste {
namespace {

namespace fs = std::filesystem;
using verificacao::Leitura;

// A small complete file that breaks no rule: two entries, a chart of four accounts, every block.
const std::vector<std::string> Base = {
    "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|",  // 1
    "|I001|0|",
    "|I050|01012011|01|S|1|1||ATIVO|",
    "|I050|01012011|01|A|2|1.01|1|Caixa|",
    "|I051|10||1.01.01.01.00|",  // 5
    "|I050|01012011|04|S|1|3||RESULTADO|",
    "|I050|01012011|04|A|2|3.01|3|Receitas|",
    "|I051|10||3.01.01.01.01.03.00|",
    "|I150|01012011|31122011|",
    "|I155|1.01||0,00|D|150,00|0,00|150,00|D|",  // 10
    "|I200|1|15012011|100,00|X|",
    "|I250|1.01||100,00|D|NF 1||Venda||",
    "|I250|3.01||100,00|C|NF 1||Venda||",
    "|I200|2|16012011|50,00|X|",
    "|I250|1.01||50,00|D|NF 2||Venda||",  // 15
    "|I250|3.01||50,00|C|NF 2||Venda||",
    "|I350|31122011|",
    "|I355|3.01||150,00|C|",
    "|I990|18|",
    "|J001|0|",  // 20
    "|J930|Maria Souza|52998224725|Contador|900|BA-012345/O-6|",
    "|J990|3|",
    "|M001|0|",
    "|M020|10|0||||0|A|1|||",
    "|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|",  // 25
    "|M030|A00|150,00|C|",
    "|M990|5|",
    "|9001|0|",
    "|9900|0000|1|", "|9900|I001|1|", "|9900|I050|4|", "|9900|I051|2|", "|9900|I150|1|", "|9900|I155|1|",
    "|9900|I200|2|", "|9900|I250|4|", "|9900|I350|1|", "|9900|I355|1|", "|9900|I990|1|", "|9900|J001|1|",
    "|9900|J930|1|", "|9900|J990|1|", "|9900|M001|1|", "|9900|M020|1|", "|9900|M025|1|", "|9900|M030|1|",
    "|9900|M990|1|", "|9900|9001|1|", "|9900|9900|23|", "|9900|9990|1|", "|9900|9999|1|",
    "|9990|26|",  // 52
    "|9999|53|",
};

std::string Junta(const std::vector<std::string>& linhas, std::string_view fim = "\r\n") {
    std::string r;
    for (const auto& l : linhas) r += l + std::string(fim);
    return r;
}

struct Achado_Lido {
    std::uint64_t linha;
    std::string gravidade, regra, texto;
};

struct Resultado {
    Leitura leitura;
    verificacao::Resumo resumo;
    std::string relatorio;
    std::vector<Achado_Lido> achados;
};

bool Acumula(void* destino, std::string_view texto) {
    *static_cast<std::string*>(destino) += texto;
    return true;
}

const verificacao::Tabelas_Oficiais& Tabelas() {
    static const verificacao::Tabelas_Oficiais tabelas = [] {
        verificacao::Tabelas_Oficiais t;
        std::string erro;
        EXPECT_EQ(verificacao::Carrega_Tabelas(TAVREL_TABELAS, t, erro), verificacao::Carga::Lidas) << erro;
        return t;
    }();
    return tabelas;
}

const std::vector<std::string>& Municipios() {
    static const std::vector<std::string> codigos = [] {
        std::string lista;
        EXPECT_TRUE(plataforma::Le_Arquivo(TAVREL_MUNICIPIOS, lista));
        return Codigos_Municipios(lista);
    }();
    return codigos;
}

class Verificacao : public ::testing::Test {
protected:
    fs::path dir;
    // The official tables the check reads; null, as when their folder is not there.
    const verificacao::Tabelas_Oficiais* tabelas = &Tabelas();
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tavrel_verificacao_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code e;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, e);
        fs::remove_all(dir, e);
    }

    Resultado Verifica_Caminho(const fs::path& caminho, bool com_municipios = true, std::vector<std::string> sem = {}) {
        Resultado r;
        verificacao::Relator relator;
        const std::string nome = caminho.string();
        relator.arquivo = nome;
        relator.escreve = Acumula;
        relator.destino = &r.relatorio;
        verificacao::Opcoes opcoes;
        if (com_municipios) opcoes.municipios = &Municipios();
        opcoes.tabelas = tabelas;
        opcoes.sem = std::move(sem);
        r.leitura = verificacao::Verifica(nome, opcoes, relator, r.resumo);
        EXPECT_TRUE(verificacao::Esvazia(relator));
        static const std::regex forma(R"(^.*:([0-9]+): (erro|aviso): (.*) \[([a-z]+)\]$)");
        std::istringstream linhas(r.relatorio);
        for (std::string linha; std::getline(linhas, linha);) {
            std::smatch m;
            if (!std::regex_match(linha, m, forma)) {
                ADD_FAILURE() << "fora da forma de compilador: " << linha;
                continue;
            }
            r.achados.push_back({std::stoull(m[1]), m[2], m[4], m[3]});
        }
        return r;
    }

    Resultado Verifica_Texto(const std::string& conteudo, bool com_municipios = true, std::vector<std::string> sem = {}) {
        Grava(dir / "SPEDFCONT.txt", conteudo);
        return Verifica_Caminho(dir / "SPEDFCONT.txt", com_municipios, std::move(sem));
    }
};

std::string Lista(const std::vector<Achado_Lido>& achados) {
    std::string r;
    for (const auto& a : achados) r += "\n  " + std::to_string(a.linha) + " [" + a.regra + "] " + a.texto;
    return r;
}

TEST_F(Verificacao, ArquivoBaseNaoTemAchados) {
    for (const std::string_view fim : {"\r\n", "\n"}) {
        const Resultado r = Verifica_Texto(Junta(Base, fim));
        EXPECT_EQ(r.leitura, Leitura::Lido);
        EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
        EXPECT_EQ(r.resumo.linhas, Base.size());
        EXPECT_EQ(r.resumo.erros + r.resumo.avisos, 0u);
    }
    std::string sem_fim = Junta(Base);
    sem_fim.resize(sem_fim.size() - 2);  // a last line without its line end is still a line
    const Resultado r = Verifica_Texto(sem_fim);
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
    EXPECT_EQ(r.resumo.linhas, Base.size());
}

TEST_F(Verificacao, EmpresaExemploNaoTemAchados) {
    const Resultado r = Verifica_Caminho(TAVREL_EXEMPLO_FCONT);
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
    EXPECT_GT(r.resumo.linhas, 2000u);
}

// Each case breaks one rule once in the base file: the first finding is at the expected line,
// under the expected rule, and that rule speaks only once. (What follows from the break, such as
// counts that no longer match, may come after it.)
struct Caso_Regra {
    std::string regra;
    int linha;             // of the base file, from 1
    bool insere;           // the text goes before that line instead of replacing it
    std::string texto;
    std::uint64_t esperada;  // line of the finding
};

const std::vector<Caso_Regra> Casos = {
    {"sintaxe", 17, false, "|I350|31122011", 17},
    {"registro", 17, false, "|I351|31122011|", 17},
    {"campos", 17, false, "|I350|31122011|x|", 17},
    {"ordem", 3, true, "|I001|0|", 3},
    {"tamanho", 21, false, "|J930|" + std::string(256, 'M') + "|52998224725|Contador|900|BA-012345/O-6|", 21},
    {"numero", 3, false, "|I050|01012011|01|S|1a|1||ATIVO|", 3},
    {"valor", 12, false, "|I250|1.01||100.00|D|NF 1||Venda||", 12},
    {"data", 11, false, "|I200|1|30022011|100,00|X|", 11},
    {"indicador", 12, false, "|I250|1.01||100,00|X|NF 1||Venda||", 12},
    {"documento", 21, false, "|J930|Maria Souza|52998224724|Contador|900|BA-012345/O-6|", 21},
    {"municipio", 1, false, "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927409|||0|", 1},
    {"hierarquia", 4, true, "|I051|10||1.01.01.01.00|", 4},
    {"totais", 19, false, "|I990|19|", 19},
    {"conta", 10, false, "|I155|3.01||0,00|D|150,00|0,00|150,00|D|", 10},
    {"lancamento", 11, false, "|I200|1|15012011|90,00|X|", 11},
    {"saldo", 10, false, "|I155|1.01||0,00|D|150,00|0,00|140,00|D|", 10},
    {"periodo", 14, false, "|I200|2|16012012|50,00|X|", 14},
    {"movimento", 23, false, "|M001|1|", 23},
    {"signatario", 21, false, "|J930|Maria Souza|52998224725|Contador|900||", 21},
    {"unico", 11, true, "|I155|1.01||0,00|D|150,00|0,00|150,00|D|", 11},
    {"obrigatorio", 8, false, "|I075|001|Venda|", 7},
    {"referencia", 4, false, "|I050|01012011|01|A|2|1.01|9|Caixa|", 4},
    {"tabela", 21, false, "|J930|Maria Souza|52998224725|Contador|901|BA-012345/O-6|", 21},
    {"retificadora", 24, false, "|M020|10|1||||0|A|1|||", 24},
    {"apuracao", 26, false, "|M030|T01|150,00|C|", 26},
    {"estado", 1, false, "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|SP||2927408|||0|", 1},
    {"periodos", 9, false, "|I150|02012011|31122011|", 9},
    {"casas", 12, false, "|I250|1.01||100,000|D|NF 1||Venda||", 12},
    {"controle", 12, false, "|I250|1.01||100,00|D|NF\x01 1||Venda||", 12},
    {"referencial", 5, false, "|I051|10||1.01.01.99.00|", 5},
    {"movimento", 28, false, "|9001|1|", 28},
    {"codigo", 24, false, "|M020|30|0||||0|A|1|||", 24},
    {"tributacao", 24, false, "|M020|10|0||||0|A|3|||", 24},
    {"trimestres", 24, false, "|M020|10|0||||0|A|1||1121|", 24},
    {"arbitrado", 24, false, "|M020|10|0||||0|A|2|||", 24},
    {"ano", 1, false, "|0000|LALU|01012011|31012012|Empresa Teste Ltda|11222333000181|BA||2927408|||0|", 1},
    // Annual assessment: the one I350 is on 0000's last day; known when M020 says so.
    {"encerramento", 17, false, "|I350|30062011|", 17},
};

// Cases that take more than one edited line (a register taken out with its count) or whose finding
// comes after others: the rule speaks once, at the expected line, with the expected severity.
struct Caso_Edicoes {
    std::string regra;
    std::vector<std::pair<int, std::string>> edicoes;  // line of the base file, its new text ("": deleted)
    std::uint64_t esperada;                             // line of the finding, in the edited file
    bool aviso = false;
};

const std::vector<Caso_Edicoes> Casos_Edicoes = {
    // M025 and its count out: the published rules do not require it, the writer does.
    {"escritor", {{25, ""}, {45, ""}, {27, "|M990|4|"}, {49, "|9900|9900|22|"}, {52, "|9990|25|"}, {53, "|9999|51|"}}, 51, true},
    // No I051 at all, as QUALI_PJ 00 wants: the writer wants one after any I050.
    {"escritor", {{5, ""}, {8, ""}, {32, ""}, {24, "|M020|00|0||||0|A|1|||"}, {19, "|I990|16|"}, {49, "|9900|9900|22|"}, {52, "|9990|25|"}, {53, "|9999|50|"}},
     50, true},
    // QUALI_PJ 00 forbids I051, and the file has two.
    {"obrigatorio", {{24, "|M020|00|0||||0|A|1|||"}}, 24},
    // An I150 without I155, found when the next register comes.
    {"obrigatorio", {{10, ""}, {34, ""}, {19, "|I990|17|"}, {49, "|9900|9900|22|"}, {52, "|9990|25|"}, {53, "|9999|51|"}}, 9},
    // No M030 (nor its count): reported at the block's closing.
    {"obrigatorio", {{26, ""}, {46, ""}, {27, "|M990|4|"}, {49, "|9900|9900|22|"}, {52, "|9990|25|"}, {53, "|9999|51|"}}, 26},
    // Keys that repeat, in the file or under one parent.
    {"unico", {{8, "|I051|10||3.01.01.01.01.03.00|"}, {9, "|I051|10||3.01.01.01.01.04.00|\r\n|I150|01012011|31122011|"}}, 9},
    {"unico", {{21, "|J930|Maria Souza|52998224725|Contador|900|BA-012345/O-6|\r\n"
                    "|J930|Maria Souza|52998224725|Contadora|900|BA-012345/O-6|"}}, 22},
    {"unico", {{3, "|I050|01012011|01|S|1|1||ATIVO|\r\n|I100|01012011|20|Comercial|\r\n|I100|01012011|20|Outro|"}}, 5},
    {"unico", {{3, "|I050|01012011|01|S|1|1||ATIVO|\r\n|I075|001|Venda|\r\n|I075|001|Compra|"}}, 5},
    {"unico", {{25, "|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|\r\n|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|"}}, 26},
    {"unico", {{18, "|I355|3.01||150,00|C|\r\n|I355|3.01||0,00|C|"}}, 19},
    // Parents: level 1 without one, the parent synthetic and one level up.
    {"referencia", {{3, "|I050|01012011|01|S|1|1|0|ATIVO|"}}, 3},
    {"referencia", {{4, "|I050|01012011|01|A|3|1.01|1|Caixa|"}}, 4},
    {"referencia", {{4, "|I050|01012011|01|A|2|1.01||Caixa|"}}, 4},
    {"referencia", {{6, "|I050|01012011|04|S|1|3||RESULTADO|\r\n|I050|01012011|05|A|2|3.00|3|Outras|"},
                    {7, "|I050|01012011|04|A|3|3.01|3.00|Receitas|"}}, 8},
    // An I051 only under natures 01 to 04.
    {"referencia", {{8, "|I051|10||3.01.01.01.01.03.00|\r\n|I050|01012011|05|A|2|3.02|3|Compensação|\r\n|I051|10||3.01.01.01.01.03.00|"}}, 10},
    // Cost centres: an I051's, known only once the I100 are read; an I250's; history codes.
    {"referencia", {{5, "|I051|10|7|1.01.01.01.00|"}}, 5},
    {"referencia", {{12, "|I250|1.01|7|100,00|D|NF 1||Venda||"}}, 12},
    {"referencia", {{12, "|I250|1.01||100,00|D|NF 1|001|Venda||"}}, 12},
    // Block M's accounts: in the chart, analytic, of the register's kind.
    {"referencia", {{25, "|M025|1.02||1.01.01.01.00|0,00|D|0,00|D|"}}, 25},
    {"referencia", {{25, "|M025|3.01||1.01.01.01.00|0,00|D|0,00|D|"}}, 25},
    {"referencia", {{25, "|M025|1||1.01.01.01.00|0,00|D|0,00|D|"}}, 25},
    // Official tables: codes absent, codes out of their validity for the file's period.
    {"tabela", {{3, "|I050|01012011|06|S|1|1||ATIVO|"}}, 3},
    // Cross-field: an original file with a previous receipt; a quarterly assessment without the
    // quarters of the period, found at the end; I150 periods that overlap, or end too soon; a
    // balance that does not carry over from one period to the next.
    {"retificadora", {{24, "|M020|10|0|12345|||0|A|1|||"}}, 24},
    {"apuracao", {{24, "|M020|10|0||||0|T|1|||"}, {26, "|M030|T04|150,00|C|"}}, 26},
    {"periodos", {{9, "|I150|01012011|30062011|"},
                  {10, "|I155|1.01||0,00|D|150,00|0,00|150,00|D|\r\n|I150|01062011|31122011|\r\n"
                       "|I155|1.01||150,00|D|0,00|0,00|150,00|D|"}}, 11},
    {"periodos", {{9, "|I150|01012011|30112011|"}}, 9},
    // A file whose letters beyond ASCII are UTF-8: one warning, at the first such line.
    {"codificacao", {{6, "|I050|01012011|04|S|1|3||RESULTADO OPERACIONAL \xC3\x81|"},
                     {21, "|J930|M\xC3\xA1ria Souza|52998224725|Contador|900|BA-012345/O-6|"}}, 6, true},
    {"continuidade", {{9, "|I150|01012011|30062011|"},
                      {10, "|I155|1.01||0,00|D|150,00|0,00|150,00|D|\r\n|I150|01072011|31122011|\r\n"
                           "|I155|1.01||100,00|D|0,00|0,00|100,00|D|"}}, 12},
    {"tabela", {{5, "|I051|30||1.01.01.01.00|"}}, 5},
    // An I051's referential account: a synthetic one; one whose rows ended before the file's year;
    // a code of the Receita's chart under the Banco Central's entity; none at all.
    {"referencial", {{8, "|I051|10||3.01.01.01.01|"}}, 8},
    {"referencial", {{5, "|I051|10||1.01.03.01.00|"}}, 5},
    {"referencial", {{5, "|I051|20||1.01.01.01.00|"}}, 5},
    {"referencial", {{8, "|I051|10|||"}}, 8},
    // Codes the writer's loose reading lets through: punctuation in the entry type, a quarter
    // vector too short.
    {"codigo", {{11, "|I200|1|15012011|100,00|X!|"}}, 11},
    {"codigo", {{24, "|M020|10|0||||0|A|1||115|"}}, 24},
    {"codigo", {{24, "|M020|10|0||||0|A|1||1151|"}}, 24},
    // M020's taxation parameters.
    {"tributacao", {{24, "|M020|10|0||||0|A|1||1131|"}}, 24},
    {"trimestres", {{24, "|M020|10|0||||0|A|1||1110|"}}, 24, true},
    {"arbitrado", {{24, "|M020|10|0||||0|A|1|0001||"}}, 24, true},
    {"arbitrado", {{24, "|M020|10|0||||0|A|2|01||"}}, 24, true},
    // 0000's period against its situation indicators: a normal start on 1 January, an end on 31
    // December unless an event.
    {"situacao", {{1, "|0000|LALU|02012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|"}, {9, "|I150|02012011|31122011|"}}, 1, true},
    {"situacao", {{1, "|0000|LALU|01012011|30122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|"}, {9, "|I150|01012011|30122011|"}, {17, "|I350|30122011|"}}, 1, true},
    // Quarterly assessment with the I350 of three quarters: the fourth's is missing.
    {"resultado", {{17, "|I350|31032011|\r\n|I355|3.01||150,00|C|\r\n|I350|30062011|\r\n|I355|3.01||150,00|C|\r\n"
                        "|I350|30092011|"},
                   {19, "|I990|22|"}, {24, "|M020|10|0||||0|T|1|||"},
                   {26, "|M030|T01|150,00|C|\r\n|M030|T02|150,00|C|\r\n|M030|T03|150,00|C|\r\n|M030|T04|150,00|C|"},
                   {27, "|M990|8|"}, {37, "|9900|I350|3|"}, {38, "|9900|I355|3|"}, {46, "|9900|M030|4|"}, {53, "|9999|60|"}},
     33, true},
};

TEST_F(Verificacao, CasosDeVariasLinhas) {
    for (const Caso_Edicoes& c : Casos_Edicoes) {
        SCOPED_TRACE(c.regra + " " + std::to_string(c.esperada));
        std::vector<std::string> linhas = Base;
        for (const auto& [linha, texto] : c.edicoes) linhas[static_cast<size_t>(linha - 1)] = texto;
        std::string conteudo;
        for (const std::string& l : linhas) {
            if (!l.empty()) conteudo += l + "\r\n";
        }
        const Resultado r = Verifica_Texto(conteudo);
        std::vector<Achado_Lido> da_regra;
        for (const auto& a : r.achados) {
            if (a.regra == c.regra) da_regra.push_back(a);
        }
        ASSERT_EQ(da_regra.size(), 1u) << Lista(r.achados);
        // Beside it, only the counts that an added line changes.
        EXPECT_TRUE(std::all_of(r.achados.begin(), r.achados.end(),
                                [&](const auto& a) { return a.regra == c.regra || a.regra == "totais"; }))
            << Lista(r.achados);
        EXPECT_EQ(da_regra[0].linha, c.esperada) << Lista(r.achados);
        EXPECT_EQ(da_regra[0].gravidade, c.aviso ? "aviso" : "erro");
    }
}

// A finding that only follows from another says which line caused it: a line that could not be
// read is in no count, and a register found missing leaves its counts too high. Every finding of
// each case, in the order they come.
struct Caso_Consequencias {
    std::vector<std::pair<int, std::string>> edicoes;  // as in Casos_Edicoes
    std::vector<std::string> esperados;                 // "line [rule] text"
};

const std::vector<Caso_Consequencias> Casos_Consequencias = {
    {{{17, "|I350|31122011"}},
     {"17 [sintaxe] a linha não termina com \"|\": \"|I350|31122011\"",
      "18 [hierarquia] I355: fora de um I350: deve seguir o seu I350 (depois da linha 17, que não pôde ser lida)",
      "19 [totais] I990 campo 02 (QTD_LIN_I): 18 linhas informadas; o bloco I tem 17 (a linha 17, que não pôde ser "
      "lida, não foi contada)",
      "37 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I350 (a linha 17, que não pôde "
      "ser lida, não foi contada)"}},
    // An unknown register: which count it was meant for cannot be told.
    {{{17, "|I351|31122011|"}},
     {"17 [registro] registro \"I351\" desconhecido: não é um dos registros do FCONT",
      "18 [hierarquia] I355: fora de um I350: deve seguir o seu I350 (depois da linha 17, que não pôde ser lida)",
      "19 [totais] I990 campo 02 (QTD_LIN_I): 18 linhas informadas; o bloco I tem 17 (a linha 17, que não pôde ser "
      "lida, não foi contada)",
      "37 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I350"}},
    {{{10, ""}, {18, ""}},
     {"9 [obrigatorio] I150: I150 sem nenhum I155: cada período de saldos tem os seus",
      "16 [obrigatorio] I350: I350 sem nenhum I355: cada data de apuração tem os seus saldos",
      "17 [totais] I990 campo 02 (QTD_LIN_I): 18 linhas informadas; o bloco I tem 16 (segue da falta de 2 registros; a "
      "primeira relatada na linha 9)",
      "51 [totais] 9999 campo 02 (QTD_LIN): 53 linhas informadas; o arquivo tem 51 (segue da falta de 2 registros; a "
      "primeira relatada na linha 9)",
      "32 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I155 (segue da falta do I155 "
      "relatada na linha 9)",
      "36 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I355 (segue da falta do I355 "
      "relatada na linha 16)"}},
    // A required register missing is known at its block's closing, before the block's count.
    {{{26, ""}},
     {"26 [obrigatorio] falta o registro M030, obrigatório (bloco M fechado na linha 26)",
      "26 [totais] M990 campo 02 (QTD_LIN_M): 5 linhas informadas; o bloco M tem 4 (segue da falta de um registro "
      "relatada na linha 26)",
      "52 [totais] 9999 campo 02 (QTD_LIN): 53 linhas informadas; o arquivo tem 52 (segue da falta de um registro "
      "relatada na linha 26)",
      "45 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: M030 (segue da falta do M030 "
      "relatada na linha 26)"}},
};

TEST_F(Verificacao, ConsequenciaNomeiaALinhaQueACausou) {
    for (const Caso_Consequencias& c : Casos_Consequencias) {
        std::vector<std::string> linhas = Base;
        for (const auto& [linha, texto] : c.edicoes) linhas[static_cast<size_t>(linha - 1)] = texto;
        std::string conteudo;
        for (const std::string& l : linhas) {
            if (!l.empty()) conteudo += l + "\r\n";
        }
        const Resultado r = Verifica_Texto(conteudo);
        std::vector<std::string> achados;
        for (const auto& a : r.achados) achados.push_back(std::to_string(a.linha) + " [" + a.regra + "] " + a.texto);
        EXPECT_EQ(achados, c.esperados);
    }
}

TEST_F(Verificacao, CadaRegraQuebradaUmaVez) {
    for (const Caso_Regra& c : Casos) {
        SCOPED_TRACE(c.regra);
        std::vector<std::string> linhas = Base;
        const auto onde = linhas.begin() + (c.linha - 1);
        if (c.insere) {
            linhas.insert(onde, c.texto);
        } else {
            *onde = c.texto;
        }
        const Resultado r = Verifica_Texto(Junta(linhas));
        ASSERT_FALSE(r.achados.empty());
        EXPECT_EQ(r.achados[0].linha, c.esperada) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].regra, c.regra) << Lista(r.achados);
        EXPECT_EQ(std::count_if(r.achados.begin(), r.achados.end(), [&](const auto& a) { return a.regra == c.regra; }), 1)
            << Lista(r.achados);
        const bool aviso = verificacao::Procura_Regra(c.regra)->gravidade == verificacao::Gravidade::Aviso;
        EXPECT_EQ(r.achados[0].gravidade, aviso ? "aviso" : "erro");
        EXPECT_EQ(r.resumo.erros + r.resumo.avisos, r.achados.size());
        if (aviso) {
            EXPECT_EQ(r.resumo.erros, 0u) << Lista(r.achados);
        }
    }
}

// A rule turned off says nothing about its own case and counts nothing; the other rules still run
// (what follows from the break may still come from them).
TEST_F(Verificacao, RegraDesligadaNaoRelataNemConta) {
    for (const Caso_Regra& c : Casos) {
        SCOPED_TRACE(c.regra);
        std::vector<std::string> linhas = Base;
        const auto onde = linhas.begin() + (c.linha - 1);
        if (c.insere) {
            linhas.insert(onde, c.texto);
        } else {
            *onde = c.texto;
        }
        const Resultado ligada = Verifica_Texto(Junta(linhas));
        const Resultado r = Verifica_Texto(Junta(linhas), true, {c.regra});
        EXPECT_EQ(std::count_if(r.achados.begin(), r.achados.end(), [&](const auto& a) { return a.regra == c.regra; }), 0)
            << Lista(r.achados);
        EXPECT_EQ(r.resumo.erros + r.resumo.avisos, r.achados.size());
        EXPECT_EQ(r.achados.size() + 1, ligada.achados.size()) << Lista(r.achados);
    }
}

// What --regras shows: every rule with a family (one of the family files), the label of the rules
// it follows, a confidence tag and one line of description; an unsettled point ([?]) is at most a
// warning.
TEST(Verificacao_Registro, CadaRegraSeDescreve) {
    const std::set<std::string_view> familias = {"formato", "ocorrencia", "codigos", "referencias", "cruzadas"};
    const std::set<std::string_view> etiquetas = {"V", "C", "K", "?", "leiaute"};
    std::set<std::string_view> nomes;
    for (const auto& r : verificacao::Regras()) {
        SCOPED_TRACE(std::string(r.nome));
        EXPECT_TRUE(nomes.insert(r.nome).second) << "nome repetido";
        // Hosts read the name between brackets as lower-case letters.
        EXPECT_TRUE(std::all_of(r.nome.begin(), r.nome.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
        EXPECT_TRUE(familias.contains(r.familia)) << r.familia;
        EXPECT_TRUE(etiquetas.contains(r.etiqueta)) << r.etiqueta;
        EXPECT_FALSE(r.rotulo.empty());
        EXPECT_FALSE(r.descricao.empty());
        EXPECT_EQ(r.descricao.find_first_of("\r\n"), std::string_view::npos);
        if (r.etiqueta == "?") {
            EXPECT_EQ(r.gravidade, verificacao::Gravidade::Aviso);
        }
        EXPECT_EQ(verificacao::Procura_Regra(r.nome), &r);
    }
    EXPECT_EQ(verificacao::Procura_Regra("nenhuma"), nullptr);
}

// A code is valid for a period when one of its rows covers the whole period; a table whose rows all
// start after the period does not speak for it.
TEST(Verificacao_Tabelas, VigenciaDosCodigos) {
    verificacao::Tabela_Oficial t;
    t.arquivo = "teste.txt";
    std::string erro;
    ASSERT_TRUE(verificacao::Le_Tabela("versão=1 Codigo, Nome, DataInicio, DataFim\r\n"
                                       "10|Receita|01012008|31122011\r\n"
                                       "10|Receita|01012012|\r\n"
                                       "20|Cosif|01012008|\r\n"
                                       "30|Extinta|01012008|31122010\r\n"
                                       "1.01|Conta|01012008||A|1|2|1|A\r\n",
                                       t, erro)) << erro;
    using verificacao::Validade;
    struct Caso {
        std::string_view codigo;
        std::uint32_t inicio, fim;
        Validade esperada;
    };
    const Caso Vigencias[] = {
        {"10", 20110101, 20111231, Validade::Valido},
        {"10", 20130101, 20131231, Validade::Valido},
        {"10", 20111201, 20120131, Validade::Fora_Da_Vigencia},  // no one row covers the whole period
        {"20", 20200101, 20201231, Validade::Valido},
        {"30", 20110101, 20111231, Validade::Fora_Da_Vigencia},
        {"30", 20070101, 20071231, Validade::Valido},              // before the table's first row
        {"30", 20071201, 20110131, Validade::Valido},              // starts before it
        {"40", 20110101, 20111231, Validade::Ausente},
        {"1", 20110101, 20111231, Validade::Ausente},
    };
    for (const Caso& c : Vigencias) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.inicio));
        EXPECT_EQ(t.Consulta(c.codigo, c.inicio, c.fim), c.esperada);
    }
    const verificacao::Vigencia* v = nullptr;
    ASSERT_EQ(t.Consulta("1.01", 20110101, 20111231, &v), Validade::Valido);
    EXPECT_TRUE(v->analitica);
    ASSERT_EQ(t.Consulta("20", 20110101, 20111231, &v), Validade::Valido);
    EXPECT_FALSE(v->analitica);

    for (const std::string_view torta : {"h\r\n10|Receita|0101200|\r\n", "h\r\n10|Receita\r\n", "h\r\n|x|01012008|\r\n"}) {
        verificacao::Tabela_Oficial u;
        u.arquivo = "torta.txt";
        EXPECT_FALSE(verificacao::Le_Tabela(torta, u, erro)) << torta;
        EXPECT_NE(erro.find("torta.txt, linha 2"), std::string::npos) << erro;
    }
}

// The shipped tables read, with the codes the example company uses.
TEST(Verificacao_Tabelas, TabelasDistribuidas) {
    verificacao::Tabelas_Oficiais t;
    std::string erro;
    ASSERT_EQ(verificacao::Carrega_Tabelas(TAVREL_TABELAS, t, erro), verificacao::Carga::Lidas) << erro;
    EXPECT_EQ(t.uf.codigos.size(), 27u);
    EXPECT_EQ(t.natureza_conta.Consulta("04", 20110101, 20111231), verificacao::Validade::Valido);
    EXPECT_EQ(t.qualificacao_assinante.Consulta("900", 20110101, 20111231), verificacao::Validade::Valido);
    EXPECT_GT(t.plano_referencial_pj_geral.codigos.size(), 500u);
    EXPECT_GT(t.plano_referencial_cosif.codigos.size(), 3000u);
    EXPECT_EQ(verificacao::Carrega_Tabelas(TAVREL_TABELAS "/nenhuma", t, erro), verificacao::Carga::Ausentes);
}

// Legal but unusual: Latin-1 letters in every text field that takes them, no I075 nor I100 (the
// base has none), all-zero balances.
TEST_F(Verificacao, IncomumMasLegalNaoTemAchados) {
    std::vector<std::string> linhas = Base;
    linhas[0] = "|0000|LALU|01012011|31122011|Concei\xE7\xE3o & Filhos \xBA \xAA \xA7 \xC7|11222333000181|BA||2927408|||0|";
    linhas[2] = "|I050|01012011|01|S|1|1||ATIVO \xC7\xC3\xD5|";
    linhas[9] = "|I155|1.01||0,00|C|0,00|0,00|0,00|D|";
    linhas[20] = "|J930|Jo\xE3o Concei\xE7\xE3o|52998224725|Contador|900|BA-012345/O-6|";
    linhas[11] = "|I250|1.01||100,00|D|NF 1||Venda n\xBA 1 \xA7 2||";
    const Resultado r = Verifica_Texto(Junta(linhas));
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
}

// The referential account of an I051 against the chart of its entity: what the finding says of
// each fault, an analytic account of the Banco Central's chart under its entity, and no table
// rule at all without the tables.
TEST_F(Verificacao, ContaReferencialNoPlanoDaEntidade) {
    const auto achados = [&](const std::string& i051) {
        std::vector<std::string> linhas = Base;
        linhas[4] = i051;
        std::vector<std::string> r;
        for (const auto& a : Verifica_Texto(Junta(linhas)).achados) r.push_back(std::to_string(a.linha) + " [" + a.regra + "] " + a.texto);
        return r;
    };
    using Lista_Texto = std::vector<std::string>;
    EXPECT_EQ(achados("|I051|20||11110006|"), Lista_Texto{});
    EXPECT_EQ(achados("|I051|10||1.01.01.99.00|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.01.99.00\" não está no plano referencial "
                          "da entidade 10 (plano_referencial_pj_geral.txt)"});
    EXPECT_EQ(achados("|I051|10||1.01.03.01.00|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.03.01.00\" não vale no período do "
                          "arquivo, pelo plano referencial da entidade 10 (plano_referencial_pj_geral.txt)"});
    EXPECT_EQ(achados("|I051|10||1.01.01|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.01\" é conta sintética do plano "
                          "referencial da entidade 10 (plano_referencial_pj_geral.txt): o I051 aponta uma conta analítica"});
    EXPECT_EQ(achados("|I051|20||1.01.01.01.00|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.01.01.00\" não está no plano referencial "
                          "da entidade 20 (plano_referencial_cosif.txt)"});
    // A code the chart lists twice over the file's year, once analytic and once synthetic, passes.
    verificacao::Tabelas_Oficiais outra = Tabelas();
    std::string erro;
    ASSERT_TRUE(verificacao::Le_Tabela("versão=1\r\n9.99|Dupla|01012011||S|9|2|1|A\r\n"
                                       "9.99|Dupla|01012008|31122012|A|9|2|1|A\r\n",
                                       outra.plano_referencial_pj_geral, erro)) << erro;
    tabelas = &outra;
    EXPECT_EQ(achados("|I051|10||9.99|"), Lista_Texto{});
    tabelas = nullptr;
    EXPECT_EQ(achados("|I051|10||1.01.01|"), Lista_Texto{});
    EXPECT_EQ(achados("|I051|30||1.01.01|"), Lista_Texto{});
}

// The lines with every count of blocks I, J, M and 9 made right again, the 9900 lines in the order
// their registers first come.
std::vector<std::string> Recontado(const std::vector<std::string>& linhas) {
    std::vector<std::string> r;
    std::vector<std::string> tipos;
    std::map<std::string, int> por_tipo;
    std::map<char, int> por_bloco;
    for (std::string l : linhas) {
        const std::string tipo = l.substr(1, 4);
        if (tipo == "9900" || tipo == "9990" || tipo == "9999") continue;
        if (tipo.substr(1) == "990") l = "|" + tipo + "|" + std::to_string(por_bloco[tipo[0]] + 1) + "|";
        ++por_bloco[tipo[0]];
        if (por_tipo[tipo]++ == 0) tipos.push_back(tipo);
        r.push_back(l);
    }
    for (const char* tipo : {"9900", "9990", "9999"}) {
        tipos.emplace_back(tipo);
        por_tipo[tipo] = 1;
    }
    por_tipo["9900"] = static_cast<int>(tipos.size());
    for (const std::string& t : tipos) r.push_back("|9900|" + t + "|" + std::to_string(por_tipo[t]) + "|");
    r.push_back("|9990|" + std::to_string(tipos.size() + 3) + "|");
    r.push_back("|9999|" + std::to_string(r.size() + 1) + "|");
    return r;
}

// The base file with quarterly assessment over 0000's period, which ends on fim (a day of 2011):
// an I350 and an M030 for each of its quarters, FORM_TRIB_TRI vetor.
std::vector<std::string> Trimestral(const std::string& fim = "31122011", const std::string& ind_sit_esp = "",
                                    const std::string& forma = "1", const std::string& vetor = "1111") {
    static const std::string Fins[] = {"31032011", "30062011", "30092011", "31122011"};
    const auto data = [](const std::string& d) { return d.substr(4) + d.substr(2, 2) + d.substr(0, 2); };
    std::vector<std::string> r;
    for (const std::string& l : Base) {
        if (l.starts_with("|0000|")) {
            r.push_back("|0000|LALU|01012011|" + fim + "|Empresa Teste Ltda|11222333000181|BA||2927408||" + ind_sit_esp +
                        "|0|");
        } else if (l.starts_with("|I150|")) {
            r.push_back("|I150|01012011|" + fim + "|");
        } else if (l.starts_with("|I350|") || l.starts_with("|I355|") || l.starts_with("|M030|")) {
            const bool i350 = l.starts_with("|I350|");
            for (int t = 0; t < 4; ++t) {
                const bool ultimo = data(Fins[t]) >= data(fim);
                const std::string dia = ultimo ? fim : Fins[t];
                if (i350) {
                    r.push_back("|I350|" + dia + "|");
                    r.push_back("|I355|3.01||150,00|C|");
                } else if (l.starts_with("|M030|")) {
                    r.push_back("|M030|T0" + std::to_string(t + 1) + "|150,00|C|");
                }
                if (ultimo) break;
            }
        } else if (l.starts_with("|M020|")) {
            r.push_back("|M020|10|0||||0|T|" + forma + "||" + vetor + "|");
        } else {
            r.push_back(l);
        }
    }
    return Recontado(r);
}

// Assessment dates and taxation parameters that agree, quarterly and annual; a file without any I350
// (a conditional register) is not judged by its M030.
TEST_F(Verificacao, ApuracoesLegaisNaoTemAchados) {
    ASSERT_EQ(Recontado(Base), Base);
    std::vector<std::string> sem_i350;
    std::copy_if(Base.begin(), Base.end(), std::back_inserter(sem_i350),
                 [](const std::string& l) { return !l.starts_with("|I350|") && !l.starts_with("|I355|"); });
    const std::vector<std::vector<std::string>> arquivos = {
        Recontado(sem_i350),
        Trimestral(),
        Trimestral("31122011", "", "1", ""),
        // Quarterly forms admit presumed and inactive quarters, arbitrated ones with the form of taxation.
        Trimestral("31122011", "", "3", "1341"),
        // An extinction on 15 May: two quarters, the second ending on the event's day.
        Trimestral("15052011", "4", "1", "1100"),
    };
    for (const auto& linhas : arquivos) {
        const Resultado r = Verifica_Texto(Junta(linhas));
        EXPECT_TRUE(r.achados.empty()) << Junta(linhas, "\n") << Lista(r.achados);
    }
}

// The assessment dates of a quarterly file: an I350 off a quarter's end, a quarter without its
// I350, a quarter code the form of taxation does not admit, a quarter of the period marked 0.
TEST_F(Verificacao, ApuracaoTrimestralFora) {
    struct Caso {
        std::vector<std::string> linhas;
        std::string regra;
        std::string linha;  // the text of the line the finding names
        bool aviso;
    };
    std::vector<Caso> casos;
    {
        auto l = Trimestral();
        *std::find(l.begin(), l.end(), "|I350|30062011|") = "|I350|15052011|";
        casos.push_back({l, "encerramento", "|I350|15052011|", false});
    }
    {
        auto l = Trimestral();
        const auto i350 = std::find(l.begin(), l.end(), "|I350|30092011|");
        l.erase(i350, i350 + 2);
        casos.push_back({Recontado(l), "resultado", "|M030|T03|150,00|C|", true});
    }
    casos.push_back({Trimestral("31122011", "", "1", "1341"), "trimestres", "|M020|10|0||||0|T|1||1341|", true});
    casos.push_back({Trimestral("15052011", "4", "1", "1110"), "trimestres", "|M020|10|0||||0|T|1||1110|", true});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra + " " + c.linha);
        const Resultado r = Verifica_Texto(Junta(c.linhas));
        const auto onde = std::find(c.linhas.begin(), c.linhas.end(), c.linha);
        ASSERT_NE(onde, c.linhas.end());
        ASSERT_FALSE(r.achados.empty());
        EXPECT_EQ(r.achados[0].regra, c.regra) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].linha, static_cast<std::uint64_t>(onde - c.linhas.begin() + 1)) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].gravidade, c.aviso ? "aviso" : "erro");
        if (c.aviso) {
            EXPECT_EQ(r.achados.size(), 1u) << Lista(r.achados);
        }
    }
}

// A code too long for its field, or one the writer's validator refuses, is reported once, by the rule
// of the field's kind, not again by codigo or arbitrado.
TEST_F(Verificacao, UmCodigoUmaRegra) {
    const std::pair<std::pair<int, std::string>, std::string> Casos_Unicos[] = {
        {{11, "|I200|1|15012011|100,00|TRX|"}, "indicador"},
        {{11, "|I200|1|15012011|100,00|N|"}, "indicador"},
        {{24, "|M020|100|0||||0|A|1|||"}, "indicador"},
        {{24, "|M020|10|0||||0|A|1||11111|"}, "tamanho"},
        {{24, "|M020|10|0||||0|A|2|11111||"}, "tamanho"},
    };
    for (const auto& [edicao, regra] : Casos_Unicos) {
        SCOPED_TRACE(edicao.second);
        std::vector<std::string> linhas = Base;
        linhas[static_cast<size_t>(edicao.first - 1)] = edicao.second;
        const Resultado r = Verifica_Texto(Junta(linhas));
        ASSERT_EQ(r.achados.size(), 1u) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].regra, regra) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].linha, static_cast<std::uint64_t>(edicao.first));
    }
}

// Every orphan of a run is reported, not only the first; a child that follows an orphan parent has
// its parent line and is not.
TEST_F(Verificacao, CadaOrfaoDeUmaSequencia) {
    std::vector<std::string> linhas = Base;
    linhas[16] = "|I355|3.01||150,00|C|";  // the I350 out: its two I355 lines hang under an I250
    linhas.insert(linhas.begin() + 18, "|I356|1.01|0,00|C|");
    const Resultado r = Verifica_Texto(Junta(linhas));
    std::vector<std::uint64_t> orfaos;
    for (const auto& a : r.achados) {
        if (a.regra == "hierarquia") orfaos.push_back(a.linha);
    }
    EXPECT_EQ(orfaos, (std::vector<std::uint64_t>{17, 18})) << Lista(r.achados);
}

TEST_F(Verificacao, TodaRegraTemUmCaso) {
    std::set<std::string> nas_regras, nos_casos;
    for (const auto& r : verificacao::Regras()) nas_regras.emplace(r.nome);
    for (const auto& c : Casos) nos_casos.insert(c.regra);
    for (const auto& c : Casos_Edicoes) nos_casos.insert(c.regra);
    EXPECT_EQ(nas_regras, nos_casos);
}

// The checker applies each check of a row under the rule of its field's kind: a check on a field of
// another kind would never run.
TEST(Verificacao_Linhas, CadaVerificacaoDasLinhasNaNaturezaQueAAplica) {
    for (const Leiaute* l : leiautes::Todos()) {
        for (const tavrel::Checagem& v : l->checagens) {
            const Campo& c = l->campos[static_cast<size_t>(v.campo)];
            SCOPED_TRACE(std::string(l->codigo) + " " + std::string(c.nome));
            if (v.aceita == Valida_Data) {
                EXPECT_EQ(c.natureza, Natureza_Campo::Data);
            } else if (v.aceita == vCod_Municipio || v.aceita == vCNPJ || c.tipo == Tipo_Campo::CPF_CNPJ) {
                EXPECT_EQ(c.natureza, Natureza_Campo::Inteiro);
            } else {
                EXPECT_EQ(c.natureza, Natureza_Campo::Indicador);
            }
        }
    }
}

TEST_F(Verificacao, MensagemNaFormaDeCompilador) {
    std::vector<std::string> linhas = Base;
    linhas[11] = "|I250|1.01||100,00|X|NF 1||Venda||";
    const Resultado r = Verifica_Texto(Junta(linhas));
    const std::string nome = (dir / "SPEDFCONT.txt").string();
    EXPECT_EQ(r.relatorio, nome + ":12: erro: I250 campo 05 (IND_DC): \"X\" não é D nem C [indicador]\n");
}

// Sums are exact at every number of decimals: 0,1 + 0,2 is 0,3, and a difference in the 17th
// decimal is a difference.
TEST_F(Verificacao, SomasExatasEmQualquerNumeroDeCasas) {
    const auto com_partidas = [&](const std::string& total, const std::string& d, const std::string& c1,
                                  const std::string& c2) {
        std::vector<std::string> linhas = Base;
        linhas[13] = "|I200|2|16012011|" + total + "|X|";
        linhas[14] = "|I250|1.01||" + d + "|D|NF 2||Venda||";
        linhas[15] = "|I250|3.01||" + c1 + "|C|NF 2||Venda||";
        linhas.insert(linhas.begin() + 16, "|I250|3.01||" + c2 + "|C|NF 2||Venda||");
        // One more I250 line: the counts follow.
        for (auto& l : linhas) {
            if (l == "|I990|18|") l = "|I990|19|";
            if (l == "|9900|I250|4|") l = "|9900|I250|5|";
            if (l == "|9999|53|") l = "|9999|54|";
        }
        // Decimals beyond the layout's two are casas's warning; the sums are this test's point.
        const Resultado r = Verifica_Texto(Junta(linhas), true, {"casas"});
        std::vector<std::string> regras;
        for (const auto& a : r.achados) regras.push_back(a.regra + " " + a.texto);
        return regras;
    };
    EXPECT_TRUE(com_partidas("0,3", "0,30", "0,1", "0,2").empty());
    EXPECT_TRUE(com_partidas("1,00000000000000001", "1,00000000000000001", "0,5", "0,50000000000000001").empty());
    EXPECT_TRUE(com_partidas("9999999999999999999", "9999999999999999999", "9999999999999999998", "1").empty());
    const auto diferente = com_partidas("1,00000000000000001", "1,00000000000000001", "0,5", "0,50000000000000002");
    ASSERT_EQ(diferente.size(), 1u);
    EXPECT_EQ(diferente[0], "lancamento I200 campo 04 (VL_LCTO): as partidas não fecham: débitos 1,00000000000000001, "
                            "créditos 1,00000000000000002");
}

// ---- Bad input: findings or a clear failure, never a crash or a hang ----------------------------

void Confere_Linhas_Curtas(const Resultado& r) {
    std::istringstream linhas(r.relatorio);
    for (std::string linha; std::getline(linhas, linha);) EXPECT_LT(linha.size(), 400u) << linha.substr(0, 400);
}

TEST_F(Verificacao, LixoBinario) {
    std::mt19937 gerador(2011);
    std::string lixo(1 << 20, '\0');
    for (char& c : lixo) c = static_cast<char>(gerador() & 0xFF);
    const Resultado r = Verifica_Texto(lixo);
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_GT(r.resumo.erros, 0u);
    ASSERT_FALSE(r.achados.empty());
    EXPECT_EQ(r.achados[0].regra, "sintaxe");
    Confere_Linhas_Curtas(r);
}

TEST_F(Verificacao, LinhaDeCemMegabytes) {
    {
        std::ofstream f(dir / "SPEDFCONT.txt", std::ios::binary);
        f << "|I250|";
        const std::string bloco(1 << 20, 'a');
        for (int i = 0; i < 100; ++i) f << bloco;
        f << "|\r\n" << Base[0] << "\r\n";
    }
    const Resultado r = Verifica_Caminho(dir / "SPEDFCONT.txt");
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_EQ(r.resumo.linhas, 2u);
    ASSERT_FALSE(r.achados.empty());
    EXPECT_EQ(r.achados[0].linha, 1u);
    EXPECT_EQ(r.achados[0].regra, "sintaxe");
    EXPECT_NE(r.achados[0].texto.find("\"|I250|aaaa"), std::string::npos) << r.achados[0].texto;
    // The second line was read: it is the 0000 out of place.
    EXPECT_TRUE(std::any_of(r.achados.begin(), r.achados.end(), [](const auto& a) { return a.linha == 2; }));
    Confere_Linhas_Curtas(r);
}

TEST_F(Verificacao, LinhaComDezMilCampos) {
    std::string linha = "|I250";
    for (int i = 0; i < 10000; ++i) linha += "|1";
    linha += "|";
    const Resultado r = Verifica_Texto(linha + "\n");
    ASSERT_FALSE(r.achados.empty());
    EXPECT_EQ(r.achados[0].regra, "campos");
    EXPECT_NE(r.achados[0].texto.find("10001 campos"), std::string::npos) << r.achados[0].texto;
    Confere_Linhas_Curtas(r);
}

TEST_F(Verificacao, ArquivoVazio) {
    const Resultado r = Verifica_Texto("");
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_EQ(r.resumo.linhas, 0u);
    ASSERT_EQ(r.achados.size(), 1u) << Lista(r.achados);
    EXPECT_EQ(r.achados[0].regra, "ordem");
    EXPECT_EQ(r.achados[0].linha, 1u);
}

TEST_F(Verificacao, OQueNaoSeLe) {
    EXPECT_EQ(Verifica_Caminho(dir).leitura, Leitura::Diretorio);
    EXPECT_EQ(Verifica_Caminho(dir / "nao_existe.txt").leitura, Leitura::Inexistente);
    // A path that cannot be opened even by root: a loop of links.
    fs::create_symlink(dir / "b", dir / "a");
    fs::create_symlink(dir / "a", dir / "b");
    const Resultado r = Verifica_Caminho(dir / "a");
    EXPECT_EQ(r.leitura, Leitura::Falha);
    EXPECT_TRUE(r.relatorio.empty());
}

TEST_F(Verificacao, ArquivoSemPermissaoDeLeitura) {
    if (::geteuid() == 0) GTEST_SKIP() << "root lê qualquer arquivo: o caso do ciclo de links cobre a falha";
    Grava(dir / "SPEDFCONT.txt", Junta(Base));
    fs::permissions(dir / "SPEDFCONT.txt", fs::perms::none);
    EXPECT_EQ(Verifica_Caminho(dir / "SPEDFCONT.txt").leitura, Leitura::Sem_Permissao);
}

// ---- The export -------------------------------------------------------------------------------------

class Exportacao : public Execucao_Teste {
protected:
    std::string Arquivo_Com(const std::vector<std::string>& linhas) {
        Grava(entrada / "fcont.txt", Junta(linhas));
        return (entrada / "fcont.txt").string();
    }
    std::string Relatorio() const { return (entrada / "relatorio.txt").string(); }
};

TEST_F(Exportacao, EscreveOMesmoRelatorioComCRLFEDevolveOsErros) {
    std::vector<std::string> linhas = Base;
    linhas[11] = "|I250|1.01||100,00|X|NF 1||Venda||";
    const std::string arquivo = Arquivo_Com(linhas);
    Grava(Relatorio(), "relatório anterior\r\n");
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), Relatorio().c_str()), 1);
    EXPECT_TRUE(Mesmos_Bytes(Linhas({arquivo + ":12: erro: I250 campo 05 (IND_DC): \"X\" não é D nem C [indicador]",
                                     "Linhas lidas: 53", "Erros:        1", "Avisos:       0"}),
                             Le(Relatorio())));
    linhas[20] = "|J930|Maria Souza|52998224725|Contador|900||";  // a warning is not an error
    EXPECT_EQ(::Verifica_Arquivo(Arquivo_Com(linhas).c_str(), entrada.c_str(), Relatorio().c_str()), 1);
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Exportacao, MunicipioDaEntradaOuNenhum) {
    std::vector<std::string> linhas = Base;
    linhas[0] = "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|RO||1100205|||0|";
    const std::string arquivo = Arquivo_Com(linhas);
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), Relatorio().c_str()), 0);
    Grava(entrada / "municipio.res", "CODIGO MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n");
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), Relatorio().c_str()), 1);
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), "", Relatorio().c_str()), 0);
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), nullptr, Relatorio().c_str()), 0);
    std::filesystem::remove(entrada / "municipio.res");
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), Relatorio().c_str()), -1);
    EXPECT_NE(Le(Relatorio()).find("municipio.res"), std::string::npos);
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Exportacao, MenosUmQuandoNaoLeOuNaoEscreve) {
    const std::string ausente = (entrada / "nao_existe.txt").string();
    EXPECT_EQ(::Verifica_Arquivo(ausente.c_str(), entrada.c_str(), Relatorio().c_str()), -1);
    EXPECT_EQ(Le(Relatorio()), ausente + ": erro: arquivo inexistente\r\n");
    EXPECT_EQ(::Verifica_Arquivo(entrada.c_str(), entrada.c_str(), Relatorio().c_str()), -1);
    const std::string arquivo = Arquivo_Com(Base);
    const std::string sem_pasta = (entrada / "nao" / "relatorio.txt").string();
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), sem_pasta.c_str()), -1);
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), ""), -1);
    // The report never replaces the file it is about.
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), arquivo.c_str()), -1);
    EXPECT_EQ(Le(arquivo), Junta(Base));
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Exportacao, DeixaAExecucaoAtivaComoEstava) {
    ASSERT_EQ(Inicia(), 0);
    ASSERT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000181", "BA", "", "2927408", "", "1", "1"), 0);
    const std::string arquivo = Arquivo_Com(Base);
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), entrada.c_str(), Relatorio().c_str()), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    EXPECT_EQ(Tabela_Registros[Indice_Registro("0000")].Qtd_Gravados, 1);
    EXPECT_EQ(Tabela_Registros[Indice_Registro("I001")].Qtd_Gravados, 1);
    const std::string fcont = Arquivo("SPEDFCONT.txt");
    EXPECT_EQ(std::count(fcont.begin(), fcont.end(), '\n'), 2);
    EXPECT_FALSE(Existe("erro.txt"));
    EXPECT_TRUE(Mensagens.empty());
}

// ---- What the checker must never touch ------------------------------------------------------------

// Every entry under a directory: a link as the text it holds, a FIFO as such, a file by its bytes.
std::map<std::string, std::string> Estado_Da_Pasta(const fs::path& pasta) {
    std::map<std::string, std::string> estado;
    for (const auto& item : fs::recursive_directory_iterator(pasta)) {
        const std::string nome = fs::relative(item.path(), pasta).string();
        if (item.is_symlink()) {
            estado[nome] = "-> " + fs::read_symlink(item.path()).string();
        } else if (item.is_fifo()) {
            estado[nome] = "FIFO";
        } else if (item.is_directory()) {
            estado[nome] = "DIR";
        } else {
            estado[nome] = Le(item.path());
        }
    }
    return estado;
}

// The working directory for one test: paths such as "./a.txt" are read from it.
class Pasta_De_Trabalho {
public:
    explicit Pasta_De_Trabalho(const fs::path& pasta) : anterior_(fs::current_path()) { fs::current_path(pasta); }
    ~Pasta_De_Trabalho() { fs::current_path(anterior_); }
    Pasta_De_Trabalho(const Pasta_De_Trabalho&) = delete;
    Pasta_De_Trabalho& operator=(const Pasta_De_Trabalho&) = delete;

private:
    fs::path anterior_;
};

// The report path in every spelling of the file under check, and in a path of its own: only the
// last is written; for the others the call answers -1 and the folder is byte for byte as it was.
TEST_F(Exportacao, RelatorioQueLevaAoArquivoVerificadoNaoTocaNada) {
    const fs::path pasta = entrada / "dados";
    fs::create_directories(pasta / "sub");
    Grava(pasta / "fcont.txt", Junta(Base));
    fs::create_symlink("fcont.txt", pasta / "simbolico.txt");
    fs::create_hard_link(pasta / "fcont.txt", pasta / "vinculo.txt");
    fs::create_symlink("../criado_pelo_link.txt", pasta / "sub" / "solto.txt");
    const Pasta_De_Trabalho trabalho(pasta);
    const std::string absoluto = (fs::current_path() / "fcont.txt").string();
    struct Caso {
        std::string arquivo, relatorio;
        int esperado;
    };
    const std::vector<Caso> casos = {
        {"fcont.txt", "fcont.txt", -1},
        {"fcont.txt", "./fcont.txt", -1},
        {"fcont.txt", fs::current_path().string() + "//fcont.txt", -1},
        {"fcont.txt", absoluto, -1},
        {absoluto, "fcont.txt", -1},
        {"fcont.txt", "sub/../fcont.txt", -1},
        {"fcont.txt", "simbolico.txt", -1},
        {"simbolico.txt", "fcont.txt", -1},
        {"fcont.txt", "vinculo.txt", -1},
        {"vinculo.txt", "./sub/.././fcont.txt", -1},
        // A file that is not there cannot be read, and its name is not the report's either.
        {"nao_existe.txt", "./nao_existe.txt", -1},
        {"fcont.txt", "sub/relatorio.txt", 0},
        // A link at the report path is replaced, not written through.
        {"fcont.txt", "sub/solto.txt", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo + " -> " + c.relatorio);
        auto antes = Estado_Da_Pasta(pasta);
        EXPECT_EQ(::Verifica_Arquivo(c.arquivo.c_str(), "", c.relatorio.c_str()), c.esperado);
        auto depois = Estado_Da_Pasta(pasta);
        if (c.esperado == 0) {
            EXPECT_EQ(depois[c.relatorio], "Linhas lidas: 53\r\nErros:        0\r\nAvisos:       0\r\n");
            antes.erase(c.relatorio);
            depois.erase(c.relatorio);
        }
        EXPECT_EQ(depois, antes);
    }
    EXPECT_EQ(Le(pasta / "fcont.txt"), Junta(Base));
    EXPECT_TRUE(Mensagens.empty());
}

// During a run its three files and both lists are never a report, however named, whether the file
// exists yet or not: -1, and the run goes on as if nothing had been called. Once it ends they are
// paths like any other; the call's own list never is.
TEST_F(Exportacao, ArquivosDaExecucaoNuncaSaoORelatorio) {
    const std::string arquivo = Arquivo_Com(Base);
    const fs::path outra = entrada.parent_path() / "outra_entrada";
    fs::create_directories(outra);
    Grava(outra / "municipio.res", "CODIGO MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n");
    fs::create_symlink(saida / "log.txt", outra / "para_o_log.txt");  // leads nowhere until the run ends
    ASSERT_EQ(Inicia(), 0);
    ASSERT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000181", "BA", "", "2927408", "", "1", "1"), 0);
    ASSERT_TRUE(Existe("SPEDFCONT.txt"));
    ASSERT_FALSE(Existe("erro.txt"));
    ASSERT_FALSE(Existe("log.txt"));
    const std::vector<std::string> relatorios = {
        (saida / "SPEDFCONT.txt").string(),
        saida.string() + "//SPEDFCONT.txt",
        (saida / "erro.txt").string(),
        (saida / "." / "erro.txt").string(),
        (saida / "log.txt").string(),
        (outra / "para_o_log.txt").string(),
        (entrada / "municipio.res").string(),
        (outra / ".." / "entrada" / "municipio.res").string(),
        (outra / "municipio.res").string(),  // the list this call reads
    };
    const auto saida_antes = Estado_Da_Pasta(saida);
    const auto entrada_antes = Estado_Da_Pasta(entrada);
    const auto outra_antes = Estado_Da_Pasta(outra);
    for (const std::string& relatorio : relatorios) {
        SCOPED_TRACE(relatorio);
        EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), outra.c_str(), relatorio.c_str()), -1);
        EXPECT_EQ(Estado_Da_Pasta(saida), saida_antes);
        EXPECT_EQ(Estado_Da_Pasta(entrada), entrada_antes);
        EXPECT_EQ(Estado_Da_Pasta(outra), outra_antes);
    }
    EXPECT_EQ(::RegistroI001("0"), 0);
    ::Finaliza_SPEDFCONT();
    const std::string fcont = Arquivo("SPEDFCONT.txt");
    EXPECT_TRUE(fcont.starts_with("|0000|LALU|")) << fcont;
    EXPECT_EQ(std::count(fcont.begin(), fcont.end(), '\n'), 2);
    EXPECT_TRUE(Arquivo("log.txt").starts_with("Estastísticas dos Registros:")) << Arquivo("log.txt");
    EXPECT_FALSE(Existe("erro.txt"));
    EXPECT_TRUE(Mensagens.empty());

    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), outra.c_str(), (saida / "log.txt").c_str()), 0);
    EXPECT_TRUE(Arquivo("log.txt").starts_with("Linhas lidas: 53\r\n"));
    EXPECT_EQ(::Verifica_Arquivo(arquivo.c_str(), outra.c_str(), (outra / "municipio.res").c_str()), -1);
}

// A FIFO nobody writes to is refused at once, by the checker and by the export. Should the call
// wait after all, the test opens the FIFO for writing and closes it, which ends any wait.
TEST_F(Exportacao, FifoSemEscritorRecusadoSemEsperar) {
    const fs::path fifo = entrada / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto Sem_Esperar = [&](auto chamada) {
        auto resposta = std::async(std::launch::async, chamada);
        if (resposta.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "a leitura esperou por quem escrevesse na FIFO";
            const int escritor = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (escritor >= 0) ::close(escritor);
        }
        return resposta.get();
    };
    const Leitura leitura = Sem_Esperar([&] {
        Resultado r;
        verificacao::Relator relator;
        relator.escreve = Acumula;
        relator.destino = &r.relatorio;
        return verificacao::Verifica(fifo.string(), {}, relator, r.resumo);
    });
    EXPECT_EQ(leitura, Leitura::Sem_Escritor);
    EXPECT_EQ(Sem_Esperar([&] { return ::Verifica_Arquivo(fifo.c_str(), entrada.c_str(), Relatorio().c_str()); }), -1);
    EXPECT_EQ(Le(Relatorio()), fifo.string() + ": erro: não é um arquivo regular, e nenhum programa o tem aberto para escrita\r\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A pipe with a writer is read to its end, whether the bytes are there before the checker opens it
// or come while it waits.
TEST_F(Exportacao, FifoComEscritorELida) {
    const fs::path fifo = entrada / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "bytes antes da abertura" : "bytes durante a espera");
        // A reader of its own keeps the FIFO's bytes should the writer close before the checker opens.
        const int escritor = ::open(fifo.c_str(), O_RDWR);
        const int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(escritor, 0);
        ASSERT_GE(leitor, 0);
        const std::string bytes = Junta(Base);
        const auto escreve = [&] { ASSERT_EQ(::write(escritor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); };
        if (antes) escreve();
        auto resposta = std::async(std::launch::async, [&] {
            return ::Verifica_Arquivo(fifo.c_str(), entrada.c_str(), Relatorio().c_str());
        });
        if (!antes) escreve();
        ::close(escritor);
        const bool pronta = resposta.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(pronta);
        if (pronta) {
            EXPECT_EQ(resposta.get(), 0);
            EXPECT_EQ(Le(Relatorio()), "Linhas lidas: 53\r\nErros:        0\r\nAvisos:       0\r\n");
        }
        ::close(leitor);
        if (!pronta) resposta.get();
    }
}

}  // namespace
}  // namespace tavrel::teste
