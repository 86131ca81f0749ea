// Memory that runs out in the middle of a run: whichever allocation fails, the run still ends with
// Finaliza_SPEDFCONT, the files hold whole lines that agree with the counts, and the next run starts.
// Its own program, as it replaces the global operator new.
#include <cstdlib>
#include <new>

#include "apoio.h"
#include "arquivos_inteiros.h"

namespace {

// Allocations counted from 1 while a count is running; the chosen one fails, and with
// persistente every later one too.
struct Memoria {
    bool contando = false;
    long feitas = 0;
    long falha = 0;
    bool persistente = false;
};
Memoria memoria;

void* Aloca(std::size_t tamanho) {
    if (memoria.contando) {
        const long n = ++memoria.feitas;
        if (memoria.falha > 0 && (n == memoria.falha || (memoria.persistente && n > memoria.falha))) throw std::bad_alloc();
    }
    void* p = std::malloc(tamanho == 0 ? 1 : tamanho);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t tamanho) { return Aloca(tamanho); }
void* operator new[](std::size_t tamanho) { return Aloca(tamanho); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tavrel::teste {
namespace {

// In both modes: a continuous run's files stay open across the failure.
class Memoria_Esgotada : public Nos_Dois_Modos {};

TEST_P(Memoria_Esgotada, CadaAlocacaoFalhaPorSuaVez) {
    // The same run twice first, so that the counted one finds the library warm as a host's would.
    long alocacoes = 0;
    for (int i = 0; i < 2; ++i) {
        memoria = Memoria{.contando = i == 1};
        ASSERT_EQ(Inicia(), 0);
        for (const int r : Exemplo_Quarenta_Linhas()) ASSERT_EQ(r, 0);
        ::Finaliza_SPEDFCONT();
        alocacoes = memoria.feitas;
        memoria = Memoria{};
    }
    ASSERT_GT(alocacoes, 0);

    for (const bool persistente : {false, true}) {
        for (long n = 1; n <= alocacoes + 1; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + (persistente ? " onwards" : ""));
            std::filesystem::remove_all(saida);
            std::filesystem::create_directories(saida);
            for (Info_Registro& slot : Tabela_Registros) {
                slot.Qtd_Gravados = slot.Qtd_Rejeitados = slot.Qtd_Observados = 0;
            }
            memoria = Memoria{.contando = true, .falha = n, .persistente = persistente};
            const int inicio = Inicia();
            Exemplo_Quarenta_Linhas();
            ::Finaliza_SPEDFCONT();
            const bool iniciado = Execucao.Iniciado;
            memoria = Memoria{};

            EXPECT_FALSE(iniciado);
            if (inicio == 0) {
                Verifica_Arquivos_Inteiros(saida);
            } else {
                EXPECT_EQ(inicio, -2);
                EXPECT_TRUE(std::filesystem::is_empty(saida));
            }
            EXPECT_EQ(Inicia(), 0);
            ::Finaliza_SPEDFCONT();
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modos, Memoria_Esgotada, ::testing::Bool(), Nome_Do_Modo);

}  // namespace
}  // namespace tavrel::teste
