// How the fuzz targets call a writer of the export list by its register code: each writer is kept as
// a pointer of no particular type beside a function that knows how many texts it takes, and hands it
// the first ones of an array of N. N is each target's own, sized for the longest call it makes.
#pragma once

#include <Tavrel.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace fuzz {

template <typename... Textos>
using Escritor = int(TAVREL_CALL*)(Textos...);

template <size_t N>
using Argumentos = std::array<const char*, N>;

template <size_t N, typename... Textos>
int Repassa(void (*funcao)(), const Argumentos<N>& a) {
    const auto chama = reinterpret_cast<Escritor<Textos...>>(funcao);
    return [&]<size_t... I>(std::index_sequence<I...>) { return chama(a[I]...); }(std::index_sequence_for<Textos...>{});
}

template <size_t N>
struct Escritor_Registro {
    std::string_view codigo;
    size_t argumentos;
    void (*funcao)();
    int (*repassa)(void (*)(), const Argumentos<N>&);
};

template <size_t N, typename... Textos>
Escritor_Registro<N> Entrada(std::string_view codigo, Escritor<Textos...> funcao) {
    static_assert(sizeof...(Textos) <= N, "um escritor com mais textos do que o alvo repassa");
    return {codigo, sizeof...(Textos), reinterpret_cast<void (*)()>(funcao), &Repassa<N, Textos...>};
}

}  // namespace fuzz
