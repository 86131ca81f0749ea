// The report forms, each in its own file; relator.cpp hands each finding to its form.
#pragma once

#include <string>
#include <string_view>

#include "verificacao.h"

namespace tavrel::verificacao {

// The file's and the messages' 8-bit text as it is, or read as Windows-1252 and converted to UTF-8
// (windows_1252.h: the one reading of those bytes for every output in UTF-8).
void Acrescenta_Texto(std::string& destino, std::string_view texto, bool utf8);
// Hands the pending text over once it has grown past a piece.
void Talvez_Esvazie(Relator& r);

// forma_compilador.cpp
void Relata_Compilador(Relator& r, const Achado& a);
void Resumo_Compilador(Relator& r, const Resumo& resumo);
// The widths of the compiler form's aligned columns in a listing of rules: the longest entry of each.
struct Larguras_Regras {
    size_t nome = 0;
    size_t gravidade = 5;  // "aviso"
    size_t familia = 0;
    size_t etiqueta = 0;   // with its brackets
};
Larguras_Regras Mede_Regras(std::span<const Regra> regras);
void Regra_Compilador(Relator& r, const Regra& regra, const Larguras_Regras& larguras);
// forma_json.cpp
void Relata_Json(Relator& r, const Achado& a);
void Resumo_Json(Relator& r, const Resumo& resumo);
void Regra_Json(Relator& r, const Regra& regra);
// A JSON string of 8-bit text read as Windows-1252 (or of UTF-8 text, left as it is).
void Acrescenta_Json(std::string& destino, std::string_view texto, bool ja_utf8 = false);

}  // namespace tavrel::verificacao
