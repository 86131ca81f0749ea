/*
 * Checks the life of a run from start to end: what a start deletes, refuses and reports, what the
 * writers do with no run, and how lines reach the files. The run is global state (Execucao,
 * Tabela_Registros), so a test that starts several runs ends one before the next. Results are read
 * from three places: return values, the messages gathered in Mensagens, and the files in the
 * output folder. Tests of Execucao_Ciclo start the run themselves, while those of Linhas_Saida
 * find it started by SetUp. Failed starts are followed by Espera_Sem_Execucao, which proves that
 * no run was left behind.
 */
#include "apoio.h"
#include "falhas.h"
#include "escrita/saida.h"

#include <unistd.h>

#include <map>
#include <system_error>

namespace tavrel::teste {
namespace {

constexpr const char* Mensagem_Inicio =
    "-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro";

// The three notices appear in erro.txt under a single Abertura_Avisos heading, one for each old
// file replaced.
const std::string Aviso_SPEDFCONT =
    "\t  \tO arquivo de SPEDFCONT previamente existente foi substituído pelo novo arquivo gerado.\r\n";
const std::string Aviso_Erro = "\t  \tO arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado.\r\n";
const std::string Aviso_Log = "\t  \tO arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado.\r\n";
const std::string Abertura_Avisos = "\r\n\r\n\tObservação do Registro:\r\n";

// Makes a file impossible to delete or change, even for root; false where the file system can't.
bool Imutavel(const std::filesystem::path& caminho, bool sim) {
    // The flag outlives the process that sets it, so a caller that turns it on must turn it off
    // again before the folder can be deleted. The command's error text is dropped because the exit
    // status alone decides the result.
    const std::string comando = std::string("chattr ") + (sim ? "+i" : "-i") + " '" + caminho.string() + "' 2>/dev/null";
    return std::system(comando.c_str()) == 0;
}

class Execucao_Ciclo : public Execucao_Teste {};

TEST_F(Execucao_Ciclo, VersaoComOuSemExecucao) {
    EXPECT_EQ(::Info_Versao(), 100);
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::Info_Versao(), 100);
}

TEST_F(Execucao_Ciclo, InicioLimpoNaoCriaArquivos) {
    EXPECT_EQ(Inicia(), 0);
    EXPECT_TRUE(Mensagens.empty());
    // The start tries out the folder by creating a file in it, so an empty folder also shows that
    // the trial file was removed.
    EXPECT_TRUE(std::filesystem::is_empty(saida));
    EXPECT_EQ(Indice_Registro("I050"), 3);
}

TEST_F(Execucao_Ciclo, ArquivosAntigosSaoSubstituidosComAviso) {
    struct Caso {
        std::vector<const char*> antigos;
        std::string avisos;
    };
    // The last case names erro.txt first and still expects the SPEDFCONT notice first: the order
    // of the notices is fixed and doesn't follow the order in which the files were made.
    const Caso casos[] = {
        {{"SPEDFCONT.txt", "erro.txt", "log.txt"}, Aviso_SPEDFCONT + Aviso_Erro + Aviso_Log},
        {{"log.txt"}, Aviso_Log},
        {{"erro.txt", "SPEDFCONT.txt"}, Aviso_SPEDFCONT + Aviso_Erro},
    };
    // The run of the previous case must end before the folder is emptied, because ending it writes
    // log.txt; left in place, that file would add a notice the next case doesn't expect.
    for (const Caso& c : casos) {
        ::Finaliza_SPEDFCONT();
        std::filesystem::remove_all(saida);
        std::filesystem::create_directories(saida);
        for (const char* nome : c.antigos) Grava(saida / nome, "antigo\r\n");
        ASSERT_EQ(Inicia(), 0);
        EXPECT_FALSE(Existe("SPEDFCONT.txt"));
        EXPECT_FALSE(Existe("log.txt"));
        // The old erro.txt is deleted before the notices are written, so its "antigo" line must
        // not come before them.
        EXPECT_TRUE(Mesmos_Bytes(Abertura_Avisos + c.avisos, Arquivo("erro.txt")));
    }
    EXPECT_TRUE(Mensagens.empty());
}

// A start that fails leaves no run: no file is created, appended to or counted, the writers get the
// no-run message, and the host can start again as soon as the cause is gone.
std::map<std::string, std::string> Conteudo(const std::filesystem::path& diretorio) {
    // Keyed by file name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> arquivos;
    for (const auto& entrada : std::filesystem::directory_iterator(diretorio))
        arquivos[entrada.path().filename().string()] = Le(entrada.path());
    return arquivos;
}

// Call it after a failed start. It compares the folder only with its state on entry, so what the
// start itself changed is for the caller to check. It leaves two messages in Mensagens, one from
// each writer called, and a caller that goes on to check messages must clear them first.
void Espera_Sem_Execucao(const std::filesystem::path& saida, const std::string& contexto) {
    SCOPED_TRACE(contexto);
    EXPECT_FALSE(Execucao.Iniciado);
    const auto antes = Conteudo(saida);
    Mensagens.clear();
    EXPECT_EQ(::RegistroI001("0"), -1);
    ::Trata_SPEDFCONT("|X|");
    EXPECT_EQ(Mensagens, std::vector<std::string>(2, Mensagem_Inicio));
    ::Finaliza_SPEDFCONT();
    EXPECT_EQ(Conteudo(saida), antes);
}

TEST_F(Execucao_Ciclo, ArquivoAntigoQueNaoSePodeApagar) {
    struct Caso {
        const char* preso;
        std::vector<const char*> apagados, mantidos;
    };
    // Old files are deleted in the order SPEDFCONT, erro, log, and the start stops at the first
    // that won't go. With erro.txt held, SPEDFCONT.txt is already lost while log.txt is untouched.
    const Caso casos[] = {
        {"SPEDFCONT.txt", {}, {"SPEDFCONT.txt", "erro.txt", "log.txt"}},
        {"erro.txt", {"SPEDFCONT.txt"}, {"erro.txt", "log.txt"}},
        {"log.txt", {"SPEDFCONT.txt", "erro.txt"}, {"log.txt"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preso);
        for (const char* nome : {"SPEDFCONT.txt", "erro.txt", "log.txt"}) Grava(saida / nome, "antigo\r\n");
        Mensagens.clear();
        {
            // Falha.ordem stays 0, so opens, writes and closes work as usual and only the deletion
            // fails. The block ends the fault before the checks, which then run on the real system
            // calls.
            const Falhas_Injetadas falhas(Falha{.nao_apaga = c.preso});
            EXPECT_EQ(Inicia(), -2);
        }
        EXPECT_EQ(Mensagens, std::vector<std::string>{"Erro ao tentar escrever no arquivo " + (saida / c.preso).string()});
        for (const char* nome : c.apagados) EXPECT_FALSE(Existe(nome)) << nome;  // deleted stays deleted
        for (const char* nome : c.mantidos) EXPECT_EQ(Arquivo(nome), "antigo\r\n") << nome;
        Espera_Sem_Execucao(saida, "depois do início falho");
        for (const char* nome : c.mantidos) EXPECT_EQ(Arquivo(nome), "antigo\r\n") << nome;
    }
    ASSERT_EQ(Inicia(), 0);  // the cause gone, the next start replaces the files
    EXPECT_FALSE(Existe("SPEDFCONT.txt"));
}

// An output folder where no new file can be created fails the start at once, with the reason, and
// leaves the folder as it was; a name taken by chance is passed over.
TEST_F(Execucao_Ciclo, DiretorioQueNaoAceitaArquivosNovos) {
    struct Caso {
        int erro;
        bool persistente;
        std::string motivo;  // empty: the start succeeds
    };
    // EACCES and EPERM share one text, EROFS and ENOSPC have their own, and other errors use the
    // system's message. EEXIST once means that the name was taken and another is tried; EEXIST on
    // every open makes the start give up and report it.
    const Caso casos[] = {
        {EACCES, false, "permissão negada"},
        {EPERM, false, "permissão negada"},
        {EROFS, false, "sistema de arquivos somente para leitura"},
        {ENOSPC, false, "disco cheio"},
        {EMFILE, false, std::error_code(EMFILE, std::generic_category()).message()},
        {EEXIST, false, ""},
        {EEXIST, true, std::error_code(EEXIST, std::generic_category()).message()},
    };
    const std::string saida_texto = saida.string() + "/";
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.erro) + (c.persistente ? " sempre" : ""));
        Grava(saida / "SPEDFCONT.txt", "antigo\r\n");
        Mensagens.clear();
        int inicio;
        {
            // The first open of the start is the one that fails. It has to come before old files
            // are deleted, or the "antigo" file would not survive the refused start.
            const Falhas_Injetadas falhas(
                Falha{.chamada = Chamada::Abre, .ordem = 1, .persistente = c.persistente, .erro = c.erro});
            inicio = Inicia();
        }
        if (c.motivo.empty()) {
            EXPECT_EQ(inicio, 0);
            EXPECT_TRUE(Mensagens.empty());
            // The old file replaced (erro.txt says so), and nothing else in the folder.
            EXPECT_EQ(Conteudo(saida), (std::map<std::string, std::string>{{"erro.txt", Abertura_Avisos + Aviso_SPEDFCONT}}));
            ::Finaliza_SPEDFCONT();
            // Ending the run wrote log.txt; both files go so that the next case begins with
            // nothing but the old SPEDFCONT.txt it plants.
            std::filesystem::remove(saida / "log.txt");
            std::filesystem::remove(saida / "erro.txt");
            continue;
        }
        EXPECT_EQ(inicio, -2);
        EXPECT_EQ(Mensagens, std::vector<std::string>{"Não é possível criar arquivos no diretório de saída informado. " +
                                                      saida_texto + ": " + c.motivo});
        EXPECT_EQ(Conteudo(saida), (std::map<std::string, std::string>{{"SPEDFCONT.txt", "antigo\r\n"}}));
        Espera_Sem_Execucao(saida, c.motivo);
    }
}

TEST_F(Execucao_Ciclo, DiretoriosEListaAusentes) {
    const std::string sem_saida = (saida / "nao_existe").string();
    const std::string sem_entrada = (entrada / "nao_existe").string();
    struct Caso {
        std::string saida, entrada, mensagem;
    };
    // In the third case the input folder exists but holds no list of municipalities. The message
    // gives the name in capitals, while the path shows the lower-case name that was looked for.
    const Caso casos[] = {
        {sem_saida, entrada.string(), "Erro. Diretório de saída informado inexistente. " + sem_saida + "/"},
        {saida.string(), sem_entrada, "Erro. Diretório de entrada informado inexistente. " + sem_entrada + "/"},
        {saida.string(), saida.string(),
         "Erro. O arquivo de entrada MUNICIPIO.RES não foi encontrado em " + saida.string() + "/municipio.res"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        Mensagens.clear();
        Grava(saida / "log.txt", "antigo\r\n");
        EXPECT_EQ(::Inicia_SPEDFCONT(c.saida.c_str(), c.entrada.c_str()), -2);
        EXPECT_EQ(Mensagens, std::vector<std::string>{c.mensagem});
        EXPECT_EQ(Le(saida / "log.txt"), "antigo\r\n");  // nothing deleted
        // Removed so that a log.txt found after Espera_Sem_Execucao could only come from its call
        // to Finaliza_SPEDFCONT.
        std::filesystem::remove(saida / "log.txt");
        Espera_Sem_Execucao(saida, c.mensagem);
        EXPECT_FALSE(Existe("log.txt"));  // no statistics for a run that never was
        Mensagens.clear();
        EXPECT_EQ(Inicia(), 0);  // at once, with the directories put right
        EXPECT_TRUE(Mensagens.empty());
        ::Finaliza_SPEDFCONT();
    }
}

// A good run, a failed start and another good run: neither the counts of the first nor a
// half-prepared table from the second may reach the third.
TEST_F(Execucao_Ciclo, InicioFalhoNaoHerdaATabelaAnterior) {
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI990(), 0);
    ::Finaliza_SPEDFCONT();
    const std::string sem_entrada = (entrada / "x").string();
    EXPECT_EQ(::Inicia_SPEDFCONT(saida.c_str(), sem_entrada.c_str()), -2);
    EXPECT_EQ(::RegistroI990(), -1);
    ::Finaliza_SPEDFCONT();
    Mensagens.clear();
    // With these two gone the last start has nothing to replace and writes no notice, which the
    // check that erro.txt doesn't exist relies on.
    std::filesystem::remove(saida / "SPEDFCONT.txt");
    std::filesystem::remove(saida / "log.txt");
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI990(), 0);  // a new run, a fresh table: the first I990 of the run
    ::Finaliza_SPEDFCONT();
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I990|1|\r\n");
    EXPECT_FALSE(Existe("erro.txt"));
    const std::string log = Arquivo("log.txt");
    EXPECT_EQ(log.find("Registro \t"), std::string::npos) << log;  // no nameless row
    EXPECT_NE(log.find("\r\nRegistro I990\t1\t0\t0\t0,00%\t1\r\n"), std::string::npos) << log;
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Execucao_Ciclo, DiretorioTerminadoEmSeparadorDobraOSeparador) {
    const std::string com_barra = saida.string() + "/";
    ASSERT_EQ(::Inicia_SPEDFCONT(com_barra.c_str(), entrada.c_str()), 0);
    // The separator is added without looking at how the directory ends. POSIX treats the doubled
    // slash as one, so the file is still found under the plain path below.
    EXPECT_EQ(Execucao.Caminho_SPEDFCONT, saida.string() + "//SPEDFCONT.txt");
    EXPECT_EQ(::RegistroI001("0"), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|0|\r\n");
}

TEST_F(Execucao_Ciclo, DiretorioVazioEARaiz) {
    // Only its owner creates files in the root: anyone else's start fails there.
    if (::access("/", W_OK) != 0) {
        EXPECT_EQ(::Inicia_SPEDFCONT("", entrada.c_str()), -2);
        EXPECT_EQ(Mensagens, std::vector<std::string>{
                                 "Não é possível criar arquivos no diretório de saída informado. /: permissão negada"});
        return;
    }
    ASSERT_EQ(::Inicia_SPEDFCONT("", entrada.c_str()), 0);
    EXPECT_TRUE(Mensagens.empty());
    // Paths are the directory, a separator and the file name, so here the files belong in the
    // root. They are created only when something is written, and this test writes nothing.
    EXPECT_EQ(Execucao.Caminho_SPEDFCONT, "/SPEDFCONT.txt");
    EXPECT_EQ(Execucao.Caminho_Erro, "/erro.txt");
    EXPECT_EQ(Execucao.Caminho_Log, "/log.txt");
    Execucao.Iniciado = false;  // end without writing statistics into the root
}

TEST_F(Execucao_Ciclo, FinalizaDuasVezesEscreveUmaSoEstatistica) {
    ASSERT_EQ(Inicia(), 0);
    ::Finaliza_SPEDFCONT();
    const std::string log = Arquivo("log.txt");
    ::Finaliza_SPEDFCONT();
    EXPECT_EQ(Arquivo("log.txt"), log);
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Execucao_Ciclo, ChamadasSemExecucao) {
    EXPECT_EQ(::RegistroI001("0"), -1);
    ::Trata_SPEDFCONT("|X|");
    EXPECT_EQ(::Registro9999(), -1);
    ASSERT_EQ(Inicia(), 0);
    ::Finaliza_SPEDFCONT();
    // The log of the run that did end is removed, so the final check sees only what the calls
    // without a run would have created.
    std::filesystem::remove(saida / "log.txt");
    EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), -1);
    // Four refused calls, two writers and Registro9999 before the run and RegistroI050 after it;
    // the run in between adds no message.
    EXPECT_EQ(Mensagens, std::vector<std::string>(4, Mensagem_Inicio));
    EXPECT_TRUE(std::filesystem::is_empty(saida));
}

TEST_F(Execucao_Ciclo, SegundaExecucaoComecaDoZero) {
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    ::Finaliza_SPEDFCONT();
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    // A count carried over from the first run would be 2, and the line of that run would still be
    // in the file.
    EXPECT_EQ(Tabela_Registros[Indice_Registro("I001")].Qtd_Gravados, 1);
    ::Finaliza_SPEDFCONT();
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|0|\r\n");
}

class Linhas_Saida : public Execucao_Teste {
protected:
    void SetUp() override {
        // The base class goes first because Inicia needs the folders it prepares. If the start
        // fails, the ASSERT keeps the test body from running without a run.
        Execucao_Teste::SetUp();
        ASSERT_EQ(Inicia(), 0);
    }
};

TEST_F(Linhas_Saida, TrataSPEDFCONTEscreveOTextoComoVem) {
    ::Trata_SPEDFCONT("");
    ::Trata_SPEDFCONT("a\r\nb");
    ::Trata_SPEDFCONT(nullptr);
    ::Trata_SPEDFCONT("\xE1\x01|");
    // Each call adds its text and one CRLF: an empty line, "a" and "b" split by the caller's own
    // CRLF, another empty line for the null pointer, then the raw bytes. The control byte and the
    // bar stay, unlike in register fields.
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "\r\na\r\nb\r\n\r\n\xE1\x01|\r\n");
    EXPECT_FALSE(Existe("erro.txt"));
}

TEST_F(Linhas_Saida, GravaErrosSemLinhasNadaEscreveMasEsvaziaOLog) {
    // A line placed by hand, as if left by a register; it must be dropped even when there are no
    // errors to write, so that it can't turn up in a later block.
    Execucao.Lista_Log.Adiciona("REGISTRO X");
    Grava_Erros(Execucao.Lista_Erros);
    EXPECT_TRUE(Execucao.Lista_Log.Vazia());
    EXPECT_FALSE(Existe("erro.txt"));
}

TEST_F(Linhas_Saida, DiretorioQueSumiuDuranteAExecucao) {
    std::filesystem::remove_all(saida);
    EXPECT_EQ(::RegistroI001("0"), -1);     // written nowhere: not counted as written
    EXPECT_EQ(::RegistroI001("10"), -1);    // same, and its observation block cannot be written either
    EXPECT_EQ(::RegistroJ001("x"), -1);     // refused: erro.txt only
    const std::string spedfcont = "Erro ao tentar escrever no arquivo " + (saida / "SPEDFCONT.txt").string();
    const std::string erro = "Erro ao tentar escrever no arquivo " + (saida / "erro.txt").string();
    // The first call fails on its line, the second on its line and then on its observation block,
    // the third only on its refusal block: two messages for each file, in that order.
    EXPECT_EQ(Mensagens, (std::vector<std::string>{spedfcont, spedfcont, erro, erro}));
    const Info_Registro& i001 = Tabela_Registros[Indice_Registro("I001")];
    EXPECT_EQ(i001.Qtd_Gravados, 0);
    // A line that can't be written counts as refused, so both I001 calls are here. The observation
    // of the second is counted all the same.
    EXPECT_EQ(i001.Qtd_Rejeitados, 2);
    EXPECT_EQ(i001.Qtd_Observados, 1);
    EXPECT_TRUE(Execucao.Lista_Log.Vazia());

    std::filesystem::create_directories(saida);  // back again: the single occurrence is still free
    EXPECT_EQ(::RegistroI001("1"), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|1|\r\n");
}

TEST_F(Linhas_Saida, ArquivoSomenteLeituraNaoPerdeLinhas) {
    EXPECT_EQ(::RegistroI001("0"), 0);
    if (!Imutavel(saida / "SPEDFCONT.txt", true)) GTEST_SKIP() << "no immutable files here";
    const int resultado = ::RegistroJ001("0");
    // The flag is cleared before any check, since a failing ASSERT would leave the test with a
    // file that can't be deleted.
    Imutavel(saida / "SPEDFCONT.txt", false);
    EXPECT_EQ(resultado, -1);
    ASSERT_EQ(Mensagens.size(), 1u);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|0|\r\n");
    // The same register is accepted once the file can be written: the failed attempt didn't use up
    // its occurrence, and its line isn't in the file twice.
    EXPECT_EQ(::RegistroJ001("0"), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|0|\r\n|J001|0|\r\n");
}

TEST_F(Linhas_Saida, ArgumentosEnormesEComQualquerByte) {
    std::string enorme(1 << 20, 'x');
    enorme[0] = '\x01';
    std::string bytes;
    // Starts at 1 because a zero byte would end the C string.
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    EXPECT_EQ(::RegistroI075(enorme.c_str(), bytes.c_str()), 0);
    const std::string linha = Arquivo("SPEDFCONT.txt");
    std::string filtrado;
    for (const char c : bytes) {
        // leading blanks go first, the space among them
        if (static_cast<unsigned char>(c) > 0x20 && c != '!' && c != '|') filtrado += c;
    }
    // The first value has 1048576 bytes; its control byte is dropped, leaving 1048575, which is
    // cut to 255. The second keeps 0x21 to 0xFF without "!" and "|", 221 bytes, and so isn't cut.
    EXPECT_EQ(linha, "|I075|" + std::string(255, 'x') + "|" + filtrado + "|\r\n");
    const std::string erro = Arquivo("erro.txt");
    // The length is measured after filtering, which is why it is one less than what was passed.
    EXPECT_NE(erro.find("Permitido: 255; Passados: 1048575"), std::string::npos);
    EXPECT_NE(erro.find(enorme + " -> "), std::string::npos);  // the echo keeps the value as received
    // Null arguments lead to a refusal, not a crash.
    EXPECT_EQ(::RegistroI050(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

}  // namespace
}  // namespace tavrel::teste
