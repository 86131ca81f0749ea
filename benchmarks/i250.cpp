// How much a journal item costs beyond the file operations it must make.
//
// Every written register opens SPEDFCONT.txt for appending, writes its line and closes the file;
// every refused one does the same with its block in erro.txt. Those system calls are the floor.
// This program times RegistroI250 accepted and refused, then the same open/write/close of the very
// bytes each call produced, and prints writer/bare ratios (goal: 1.25 accepted, 1.5 refused).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "i250_comum.h"

namespace {

using namespace i250;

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

void BM_I250_Aceito(benchmark::State& e) { Escritor(e, "D", 0, geracao.fcont); }
void BM_Puro_Aceito(benchmark::State& e) { Operacoes_Puras(e, geracao.linha_aceita, geracao.fcont); }
void BM_I250_Recusado(benchmark::State& e) { Escritor(e, "X", -1, geracao.erro); }
void BM_Puro_Recusado(benchmark::State& e) { Operacoes_Puras(e, geracao.bloco_recusado, geracao.erro); }

BENCHMARK(BM_I250_Aceito);
BENCHMARK(BM_Puro_Aceito);
BENCHMARK(BM_I250_Recusado);
BENCHMARK(BM_Puro_Recusado);

}  // namespace

int main(int argc, char** argv) {
    if (!Inicializa(argc, argv)) return 1;
    Relator relator;
    if (!Executa([] { return Prepara_Geracao(false); }, relator)) return 1;
    std::error_code erro;
    fs::remove_all(geracao.diretorio, erro);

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
    if (geracao.mensagens != 0) std::printf("A biblioteca exibiu %ld mensagens durante a medição.\n", geracao.mensagens);
    benchmark::Shutdown();
    return 0;
}
