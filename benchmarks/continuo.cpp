// How much a journal item costs in the continuous mode beyond the one system call it must make.
//
// In a continuous run SPEDFCONT.txt and erro.txt stay open, and each call is one write of its whole
// lines: a bare write of the same bytes on a descriptor opened once is the floor. This program times
// RegistroI250 accepted and refused in such a run, the bare writes of the very bytes each call
// produced, and the bare write followed by the two status calls that would tell, at every call,
// whether another program deleted or replaced the file (what the library leaves for the end of the
// run). It prints writer/bare ratios (goal: 1.5 accepted) and the cost of that check.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "i250_comum.h"

namespace {

using namespace i250;

std::string puro;    // the bare writes' own file
int descritor = -1;  // opened once

void Escrita_Pura(benchmark::State& estado, const std::string& bytes, bool confere) {
    std::int64_t n = 0;
    for (auto _ : estado) {
        if (::write(descritor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            estado.SkipWithError("gravação falhou");
            break;
        }
        if (confere) {
            struct stat aberto {}, caminho {};
            const bool mesmo = ::fstat(descritor, &aberto) == 0 && ::stat(puro.c_str(), &caminho) == 0 &&
                               aberto.st_dev == caminho.st_dev && aberto.st_ino == caminho.st_ino;
            if (!mesmo) {
                estado.SkipWithError("o arquivo mudou");
                break;
            }
        }
        Trunca_De_Tempo_Em_Tempo(estado, n, puro);
    }
    estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_I250_Aceito_Continuo(benchmark::State& e) { Escritor(e, "D", 0, geracao.fcont); }
void BM_Write_Aceito(benchmark::State& e) { Escrita_Pura(e, geracao.linha_aceita, false); }
void BM_Write_Conferido(benchmark::State& e) { Escrita_Pura(e, geracao.linha_aceita, true); }
void BM_I250_Recusado_Continuo(benchmark::State& e) { Escritor(e, "X", -1, geracao.erro); }
void BM_Write_Recusado(benchmark::State& e) { Escrita_Pura(e, geracao.bloco_recusado, false); }

BENCHMARK(BM_I250_Aceito_Continuo);
BENCHMARK(BM_Write_Aceito);
BENCHMARK(BM_Write_Conferido);
BENCHMARK(BM_I250_Recusado_Continuo);
BENCHMARK(BM_Write_Recusado);

// A continuous run, and beside its files the bare writes' own, opened once for appending.
bool Prepara() {
    if (!Prepara_Geracao(true)) return false;
    puro = (geracao.diretorio / "puro.txt").string();
    descritor = ::open(puro.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return descritor >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!Inicializa(argc, argv)) return 1;
    Relator relator;
    if (!Executa(Prepara, relator)) return 1;
    ::close(descritor);
    std::error_code erro;
    fs::remove_all(geracao.diretorio, erro);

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
    if (geracao.mensagens != 0) std::printf("A biblioteca exibiu %ld mensagens durante a medição.\n", geracao.mensagens);
    benchmark::Shutdown();
    return 0;
}
