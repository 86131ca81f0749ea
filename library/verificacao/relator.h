// The report forms, each in its own file (forma_compilador.cpp, forma_json.cpp) as a record of
// handlers; relator.cpp hands each piece of a report to the record of the relator's form, and nothing
// else looks at the form.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "verificacao.h"

namespace tavrel::verificacao {

// The file's and the messages' 8-bit text as it is, or read as Windows-1252 and converted to UTF-8
// (windows_1252.h: the one reading of those bytes for every output in UTF-8).
void Acrescenta_Texto(std::string& destino, std::string_view texto, bool utf8);
// Hands the pending text over once it has grown past a piece.
void Talvez_Esvazie(Relator& r);

// One report form: what it writes for each piece of a report, into the relator's pending text.
struct Formatador {
    void (*cabecalho)(Relator&);                // before anything else; may write nothing
    void (*achado)(Relator&, const Achado&);    // one finding, without its line end
    void (*falha)(Relator&, std::string_view);  // what stopped the check, a line of its own
    void (*resumo)(Relator&, const Resumo&);    // the counts, with their line ends
    void (*regras)(Relator&, std::span<const Regra>);  // a listing of rules, each line with its end
    // Whether a program that tells its failures on standard error also gives them in this form's
    // report: a script reads a JSON report whole, a person reads the terminal's standard error.
    bool falha_no_relatorio;
};

extern const Formatador Forma_Compilador;  // forma_compilador.cpp
extern const Formatador Forma_Json;        // forma_json.cpp

// A JSON string of 8-bit text read as Windows-1252 (or of UTF-8 text, left as it is).
void Acrescenta_Json(std::string& destino, std::string_view texto, bool ja_utf8 = false);

}  // namespace tavrel::verificacao
