// How much a journal item costs in the continuous mode beyond the one system call it must make.
//
// In a continuous run SPEDFCONT.txt and erro.txt stay open, and each call is one write of its whole
// lines: a bare write of the same bytes on a descriptor opened once is the floor. This program times
// RegistroI250 accepted and refused in such a run, the bare writes of the very bytes each call
// produced, and the bare write followed by the two status calls that would tell, at every call,
// whether another program deleted or replaced the file (what the library leaves for the end of the
// run). It prints writer/bare ratios (goal: 1.5 accepted) and the cost of that check.
#include <Tavrel.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ambiente {
    fs::path diretorio;
    std::string fcont, erro, puro;  // the run's files, and the bare writes' own
    std::string linha_aceita;       // what one accepted call appends to SPEDFCONT.txt
    std::string bloco_recusado;     // what one refused call appends to erro.txt
    int descritor = -1;             // the bare writes' file, opened once
    long mensagens = 0;
};
Ambiente ambiente;

void TAVREL_CALL Conta_Mensagem(const char*) { ++ambiente.mensagens; }

int I250(const char* natureza) {
    return RegistroI250("1.1.02.001", "20", "12.345,67", natureza, "NF-e 1201", "001",
                        "Venda a Mercado Bom Preco conforme nota fiscal", "C0042");
}

std::string Le(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// Keeps the files small, so that every case appends to a file of the same modest size. A file
// opened for appending writes at its new end after the cut, the library's as the bare one.
constexpr std::int64_t Iteracoes_Por_Truncagem = 4096;
void Trunca_De_Tempo_Em_Tempo(benchmark::State& estado, std::int64_t& n, const std::string& caminho) {
    if (++n % Iteracoes_Por_Truncagem != 0) return;
    estado.PauseTiming();
    if (::truncate(caminho.c_str(), 0) != 0) estado.SkipWithError("truncate falhou");
    estado.ResumeTiming();
}

void Escritor(benchmark::State& estado, const char* natureza, int esperado, const std::string& caminho) {
    std::int64_t n = 0;
    for (auto _ : estado) {
        if (I250(natureza) != esperado) {
            estado.SkipWithError("RegistroI250 respondeu outro resultado");
            break;
        }
        Trunca_De_Tempo_Em_Tempo(estado, n, caminho);
    }
}

void Escrita_Pura(benchmark::State& estado, const std::string& bytes, bool confere) {
    std::int64_t n = 0;
    for (auto _ : estado) {
        if (::write(ambiente.descritor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            estado.SkipWithError("gravação falhou");
            break;
        }
        if (confere) {
            struct stat aberto {}, caminho {};
            const bool mesmo = ::fstat(ambiente.descritor, &aberto) == 0 && ::stat(ambiente.puro.c_str(), &caminho) == 0 &&
                               aberto.st_dev == caminho.st_dev && aberto.st_ino == caminho.st_ino;
            if (!mesmo) {
                estado.SkipWithError("o arquivo mudou");
                break;
            }
        }
        Trunca_De_Tempo_Em_Tempo(estado, n, ambiente.puro);
    }
    estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_I250_Aceito_Continuo(benchmark::State& e) { Escritor(e, "D", 0, ambiente.fcont); }
void BM_Write_Aceito(benchmark::State& e) { Escrita_Pura(e, ambiente.linha_aceita, false); }
void BM_Write_Conferido(benchmark::State& e) { Escrita_Pura(e, ambiente.linha_aceita, true); }
void BM_I250_Recusado_Continuo(benchmark::State& e) { Escritor(e, "X", -1, ambiente.erro); }
void BM_Write_Recusado(benchmark::State& e) { Escrita_Pura(e, ambiente.bloco_recusado, false); }

BENCHMARK(BM_I250_Aceito_Continuo);
BENCHMARK(BM_Write_Aceito);
BENCHMARK(BM_Write_Conferido);
BENCHMARK(BM_I250_Recusado_Continuo);
BENCHMARK(BM_Write_Recusado);

class Relator : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> mediana;

    void ReportRuns(const std::vector<Run>& execucoes) override {
        for (const Run& execucao : execucoes)
            if (execucao.run_type == Run::RT_Aggregate && execucao.aggregate_name == "median")
                mediana[execucao.run_name.function_name] = execucao.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(execucoes);
    }
};

// A continuous run in a scratch directory with a one-line municipality list; the first calls give
// the exact bytes that each case writes.
bool Prepara() {
    char modelo[] = "/tmp/tavrel-benchmark-XXXXXX";
    if (::mkdtemp(modelo) == nullptr) return false;
    ambiente.diretorio = modelo;
    std::ofstream(ambiente.diretorio / "municipio.res", std::ios::binary)
        << "CODIGO  MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n";
    ambiente.fcont = (ambiente.diretorio / "SPEDFCONT.txt").string();
    ambiente.erro = (ambiente.diretorio / "erro.txt").string();
    ambiente.puro = (ambiente.diretorio / "puro.txt").string();
    Define_Exibidor_Mensagem(Conta_Mensagem);
    const std::string dir = ambiente.diretorio.string();
    if (Define_Modo_Continuo(1) != 0) return false;
    if (Inicia_SPEDFCONT(dir.c_str(), dir.c_str()) != 0 || ambiente.mensagens != 0) return false;
    if (I250("D") != 0 || I250("X") != -1) return false;
    ambiente.linha_aceita = Le(ambiente.fcont);
    ambiente.bloco_recusado = Le(ambiente.erro);
    fs::resize_file(ambiente.fcont, 0);
    fs::resize_file(ambiente.erro, 0);
    ambiente.descritor = ::open(ambiente.puro.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return ambiente.descritor >= 0 && !ambiente.linha_aceita.empty() && !ambiente.bloco_recusado.empty();
}

}  // namespace

int main(int argc, char** argv) {
    // Repeated and interleaved by default, so that a busy machine slows both sides of a ratio
    // alike; flags given on the command line come later and win.
    std::vector<char*> argumentos{argv[0]};
    char repeticoes[] = "--benchmark_repetitions=9";
    char intercala[] = "--benchmark_enable_random_interleaving=true";
    char agregados[] = "--benchmark_report_aggregates_only=true";
    argumentos.insert(argumentos.end(), {repeticoes, intercala, agregados});
    argumentos.insert(argumentos.end(), argv + 1, argv + argc);
    int n = static_cast<int>(argumentos.size());
    argumentos.push_back(nullptr);
    benchmark::Initialize(&n, argumentos.data());
    argc = n;
    argv = argumentos.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!Prepara()) {
        std::fprintf(stderr, "não foi possível preparar a geração em %s\n", ambiente.diretorio.c_str());
        return 1;
    }
    std::printf("Bytes por chamada: aceito %zu (SPEDFCONT.txt), recusado %zu (erro.txt)\n",
                ambiente.linha_aceita.size(), ambiente.bloco_recusado.size());

    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    Finaliza_SPEDFCONT();
    Define_Exibidor_Mensagem(nullptr);
    ::close(ambiente.descritor);
    std::error_code erro;
    fs::remove_all(ambiente.diretorio, erro);

    const auto razao = [&](const char* a_nome, const char* b_nome, double meta) {
        const auto a = relator.mediana.find(a_nome), b = relator.mediana.find(b_nome);
        if (a == relator.mediana.end() || b == relator.mediana.end() || b->second <= 0) return;
        const double r = a->second / b->second;
        std::printf("%-26s %7.0f ns / %-18s %7.0f ns = %.2fx", a_nome, a->second, b_nome, b->second, r);
        if (meta > 0) std::printf(" (meta %.2fx) %s", meta, r <= meta ? "ok" : "ACIMA DA META");
        std::printf("\n");
    };
    std::printf("\nRazões (mediana do tempo real por chamada):\n");
    razao("BM_I250_Aceito_Continuo", "BM_Write_Aceito", 1.5);
    razao("BM_I250_Recusado_Continuo", "BM_Write_Recusado", 0);
    razao("BM_Write_Conferido", "BM_Write_Aceito", 0);
    if (ambiente.mensagens != 0) std::printf("A biblioteca exibiu %ld mensagens durante a medição.\n", ambiente.mensagens);
    benchmark::Shutdown();
    return 0;
}
