// The export Verifica_Arquivo: the same report in a file, a run left as it was, and the files it
// must never replace.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>

#include "casos.h"

namespace tavrel::teste {
namespace {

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
                                     "Linhas lidas: 54", "Erros:        1", "Avisos:       0"}),
                             Le(Relatorio())));
    linhas[21] = "|J930|Maria Souza|52998224725|Contador|900||";  // a warning is not an error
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
            EXPECT_EQ(depois[c.relatorio], "Linhas lidas: 54\r\nErros:        0\r\nAvisos:       0\r\n");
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
    EXPECT_TRUE(Arquivo("log.txt").starts_with("Linhas lidas: 54\r\n"));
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
            EXPECT_EQ(Le(Relatorio()), "Linhas lidas: 54\r\nErros:        0\r\nAvisos:       0\r\n");
        }
        ::close(leitor);
        if (!pronta) resposta.get();
    }
}

}  // namespace
}  // namespace tavrel::teste
