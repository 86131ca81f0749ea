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

// Every register writer of the library, in file order.
const std::array Registros{
    Entrada("0000", Registro0000), Entrada("I001", RegistroI001), Entrada("I050", RegistroI050),
    Entrada("I051", RegistroI051), Entrada("I075", RegistroI075), Entrada("I100", RegistroI100),
    Entrada("I150", RegistroI150), Entrada("I155", RegistroI155), Entrada("I156", RegistroI156),
    Entrada("I200", RegistroI200), Entrada("I250", RegistroI250), Entrada("I256", RegistroI256),
    Entrada("I350", RegistroI350), Entrada("I355", RegistroI355), Entrada("I356", RegistroI356),
    Entrada("I990", RegistroI990), Entrada("J001", RegistroJ001), Entrada("J930", RegistroJ930),
    Entrada("J990", RegistroJ990), Entrada("M001", RegistroM001), Entrada("M020", RegistroM020),
    Entrada("M025", RegistroM025), Entrada("M030", RegistroM030), Entrada("M155", RegistroM155),
    Entrada("M355", RegistroM355), Entrada("M990", RegistroM990), Entrada("9001", Registro9001),
    Entrada("9900", Registro9900), Entrada("9990", Registro9990), Entrada("9999", Registro9999),
};

}  // namespace

const Registro* Procura_Registro(std::string_view codigo) {
    for (const Registro& registro : Registros)
        if (registro.codigo == codigo) return &registro;
    return nullptr;
}

}  // namespace tavrel::cli
