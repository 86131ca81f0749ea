// `tavrel leiaute [CODIGO]`: the registers the library writes and the fields of each, read from the
// library's own register rows, so that what a host programmer reads is what the library does.
#pragma once

#include <cstdio>
#include <string_view>

namespace tavrel::cli {

// Every register the library writes, one line each, in file order.
void Lista_Leiautes(std::FILE* saida);

// The line fields of one register: number (REG is 01), name, kind, size, label and checks. False when
// the library writes no register of that code.
bool Mostra_Leiaute(std::FILE* saida, std::string_view codigo);

}  // namespace tavrel::cli
