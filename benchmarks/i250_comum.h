// What the RegistroI250 benchmarks share: the run in a scratch directory, the journal item they
// time, the writer's loop, the reporter that keeps the medians and the default flags.
#pragma once

#include <Tavrel.h>
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace i250 {

namespace fs = std::filesystem;

struct Geracao {
    fs::path diretorio;
    std::string fcont, erro;     // paths of the run's files
    std::string linha_aceita;    // what one accepted call appends to SPEDFCONT.txt
    std::string bloco_recusado;  // what one refused call appends to erro.txt
    long mensagens = 0;
};
inline Geracao geracao;

inline void TAVREL_CALL Conta_Mensagem(const char*) { ++geracao.mensagens; }

// A journal item as a host would send it; only the nature differs between the two cases.
inline int I250(const char* natureza) {
    return RegistroI250("1.1.02.001", "20", "12.345,67", natureza, "NF-e 1201", "001",
                        "Venda a Mercado Bom Preco conforme nota fiscal", "C0042");
}

inline std::string Le(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// Keeps the files small, so that every case appends to a file of the same modest size. A file
// opened for appending writes at its new end after the cut.
constexpr std::int64_t Iteracoes_Por_Truncagem = 4096;
inline void Trunca_De_Tempo_Em_Tempo(benchmark::State& estado, std::int64_t& n, const std::string& caminho) {
    if (++n % Iteracoes_Por_Truncagem != 0) return;
    estado.PauseTiming();
    if (::truncate(caminho.c_str(), 0) != 0) estado.SkipWithError("truncate falhou");
    estado.ResumeTiming();
}

inline void Escritor(benchmark::State& estado, const char* natureza, int esperado, const std::string& caminho) {
    std::int64_t n = 0;
    for (auto _ : estado) {
        if (I250(natureza) != esperado) {
            estado.SkipWithError("RegistroI250 respondeu outro resultado");
            break;
        }
        Trunca_De_Tempo_Em_Tempo(estado, n, caminho);
    }
}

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

// A run in a scratch directory with a one-line municipality list, in the continuous mode or in the
// per-call one (the library's default, left untouched); the first calls give the exact bytes that
// each case writes, and the files are emptied again.
inline bool Prepara_Geracao(bool continuo) {
    char modelo[] = "/tmp/tavrel-benchmark-XXXXXX";
    if (::mkdtemp(modelo) == nullptr) return false;
    geracao.diretorio = modelo;
    std::ofstream(geracao.diretorio / "municipio.res", std::ios::binary)
        << "CODIGO  MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n";
    geracao.fcont = (geracao.diretorio / "SPEDFCONT.txt").string();
    geracao.erro = (geracao.diretorio / "erro.txt").string();
    Define_Exibidor_Mensagem(Conta_Mensagem);
    const std::string dir = geracao.diretorio.string();
    if (continuo && Define_Modo_Continuo(1) != 0) return false;
    if (Inicia_SPEDFCONT(dir.c_str(), dir.c_str()) != 0 || geracao.mensagens != 0) return false;
    if (I250("D") != 0 || I250("X") != -1) return false;
    geracao.linha_aceita = Le(geracao.fcont);
    geracao.bloco_recusado = Le(geracao.erro);
    fs::resize_file(geracao.fcont, 0);
    fs::resize_file(geracao.erro, 0);
    return !geracao.linha_aceita.empty() && !geracao.bloco_recusado.empty();
}

// Prepares the run with `prepara`, says how many bytes each case writes, times the cases and ends the
// run. False, after saying so, when the run could not be prepared; its directory is then left.
inline bool Executa(bool (*prepara)(), Relator& relator) {
    if (!prepara()) {
        std::fprintf(stderr, "não foi possível preparar a geração em %s\n", geracao.diretorio.c_str());
        return false;
    }
    std::printf("Bytes por chamada: aceito %zu (SPEDFCONT.txt), recusado %zu (erro.txt)\n",
                geracao.linha_aceita.size(), geracao.bloco_recusado.size());
    benchmark::RunSpecifiedBenchmarks(&relator);
    Finaliza_SPEDFCONT();
    Define_Exibidor_Mensagem(nullptr);
    return true;
}

// Repeated and interleaved by default, so that a busy machine slows both sides of a ratio alike;
// flags given on the command line come later and win. False when a flag is not Google Benchmark's.
inline bool Inicializa(int argc, char** argv) {
    static char repeticoes[] = "--benchmark_repetitions=9";
    static char intercala[] = "--benchmark_enable_random_interleaving=true";
    static char agregados[] = "--benchmark_report_aggregates_only=true";
    static std::vector<char*> argumentos;
    argumentos = {argv[0], repeticoes, intercala, agregados};
    argumentos.insert(argumentos.end(), argv + 1, argv + argc);
    int n = static_cast<int>(argumentos.size());
    argumentos.push_back(nullptr);
    benchmark::Initialize(&n, argumentos.data());
    return !benchmark::ReportUnrecognizedArguments(n, argumentos.data());
}

}  // namespace i250
