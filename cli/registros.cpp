#include "registros.h"

#include <Tavrel.h>

#include <array>
#include <utility>

namespace tavrel::cli {
namespace {

template <typename... Textos>
using Escritor = int(TAVREL_CALL*)(Textos...);

// The writer's address is a run-time value (an imported function has no constant address on
// every platform), so it travels in the row and is turned back into its own type here.
template <typename... Textos>
int Repassa(void (*escritor)(), const char* const* argumentos) {
    const auto chama = reinterpret_cast<Escritor<Textos...>>(escritor);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        (void)argumentos;  // unused by the writers without arguments
        return chama(argumentos[I]...);
    }(std::index_sequence_for<Textos...>{});
}

// The argument count is read from the writer's own signature, so a row cannot disagree with the
// header.
template <typename... Textos>
Registro Entrada(std::string_view codigo, Escritor<Textos...> escritor) {
    return {codigo, sizeof...(Textos), reinterpret_cast<void (*)()>(escritor), &Repassa<Textos...>};
}

// Every register writer of the library's export list, found by the code after "Registro".
const std::array Registros{
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...) Entrada(std::string_view(#nome).substr(8), nome),
#include "exportacoes.def"
};

}  // namespace

const Registro* Procura_Registro(std::string_view codigo) {
    for (const Registro& registro : Registros)
        if (registro.codigo == codigo) return &registro;
    return nullptr;
}

}  // namespace tavrel::cli
