// How much a journal item costs beyond the file operations it must make.
//
// Every written register opens SPEDFCONT.txt for appending, writes its line and closes the file;
// every refused one does the same with its block in erro.txt. Those system calls are the floor.
// This program times RegistroI250 accepted and refused, then the same open/write/close of the very
// bytes each call produced, and prints writer/bare ratios (goal: 1.25 accepted, 1.5 refused).
#include <Tavrel.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ambiente {
    fs::path diretorio;
    std::string fcont, erro;           // paths of the run's files
    std::string linha_aceita;          // what one accepted call appends to SPEDFCONT.txt
    std::string bloco_recusado;        // what one refused call appends to erro.txt
    long mensagens = 0;
};
Ambiente ambiente;

void TAVREL_CALL Conta_Mensagem(const char*) { ++ambiente.mensagens; }

// A journal item as a host would send it; only the nature differs between the two cases.
int I250(const char* natureza) {
    return RegistroI250("1.1.02.001", "20", "12.345,67", natureza, "NF-e 1201", "001",
                        "Venda a Mercado Bom Preco conforme nota fiscal", "C0042");
}

std::string Le(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// Keeps the files small so that every case appends to a file of the same modest size.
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

void Operacoes_Puras(benchmark::State& estado, const std::string& bytes, const std::string& caminho) {
    std::int64_t n = 0;
    for (auto _ : estado) {
        const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            estado.SkipWithError("gravação falhou");
            break;
        }
        ::close(fd);
        Trunca_De_Tempo_Em_Tempo(estado, n, caminho);
    }
    estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_I250_Aceito(benchmark::State& e) { Escritor(e, "D", 0, ambiente.fcont); }
void BM_Puro_Aceito(benchmark::State& e) { Operacoes_Puras(e, ambiente.linha_aceita, ambiente.fcont); }
void BM_I250_Recusado(benchmark::State& e) { Escritor(e, "X", -1, ambiente.erro); }
void BM_Puro_Recusado(benchmark::State& e) { Operacoes_Puras(e, ambiente.bloco_recusado, ambiente.erro); }

BENCHMARK(BM_I250_Aceito);
BENCHMARK(BM_Puro_Aceito);
BENCHMARK(BM_I250_Recusado);
BENCHMARK(BM_Puro_Recusado);

// Shows the usual table and keeps the median wall time per iteration of each case.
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

// A run in a scratch directory with a one-line municipality list; the first calls give the exact
// bytes that each case writes.
bool Prepara() {
    char modelo[] = "/tmp/tavrel-benchmark-XXXXXX";
    if (::mkdtemp(modelo) == nullptr) return false;
    ambiente.diretorio = modelo;
    std::ofstream(ambiente.diretorio / "municipio.res", std::ios::binary)
        << "CODIGO  MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n";
    ambiente.fcont = (ambiente.diretorio / "SPEDFCONT.txt").string();
    ambiente.erro = (ambiente.diretorio / "erro.txt").string();
    Define_Exibidor_Mensagem(Conta_Mensagem);
    const std::string dir = ambiente.diretorio.string();
    if (Inicia_SPEDFCONT(dir.c_str(), dir.c_str()) != 0 || ambiente.mensagens != 0) return false;
    if (I250("D") != 0 || I250("X") != -1) return false;
    ambiente.linha_aceita = Le(ambiente.fcont);
    ambiente.bloco_recusado = Le(ambiente.erro);
    fs::resize_file(ambiente.fcont, 0);
    fs::resize_file(ambiente.erro, 0);
    return !ambiente.linha_aceita.empty() && !ambiente.bloco_recusado.empty();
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
    std::error_code erro;
    fs::remove_all(ambiente.diretorio, erro);

    const auto razao = [&](const char* escritor, const char* puro, double meta) {
        const auto a = relator.mediana.find(escritor), b = relator.mediana.find(puro);
        if (a == relator.mediana.end() || b == relator.mediana.end() || b->second <= 0) return;
        const double r = a->second / b->second;
        std::printf("%-18s %9.0f ns / %-18s %9.0f ns = %.2fx (meta %.2fx) %s\n", escritor, a->second, puro,
                    b->second, r, meta, r <= meta ? "ok" : "ACIMA DA META");
    };
    std::printf("\nRazão escritor / operações puras (mediana do tempo real por chamada):\n");
    razao("BM_I250_Aceito", "BM_Puro_Aceito", 1.25);
    razao("BM_I250_Recusado", "BM_Puro_Recusado", 1.5);
    if (ambiente.mensagens != 0) std::printf("A biblioteca exibiu %ld mensagens durante a medição.\n", ambiente.mensagens);
    benchmark::Shutdown();
    return 0;
}
