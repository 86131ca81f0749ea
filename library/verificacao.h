// The checker of finished FCONT files: reads any file (written by this library or by another
// program) line by line against the same register rows, field rules and validators the writers
// use, and reports each finding to a Relator. It holds no run and shows no message.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "leitura/leitor.h"

namespace tavrel::verificacao {

// The checker reads with the shared reader: its lines, and its failures to read.
using leitura::Descreve;
using leitura::Leitura;
using leitura::Linha;

enum class Gravidade : std::uint8_t { Aviso, Erro };

// One finding. The texts are valid only during the call that reports it.
struct Achado {
    std::uint64_t linha = 0;      // from 1
    std::string_view registro;    // the register code; empty when the line has none the library writes
    int campo = 0;                // the field's number in the line, REG being 1; 0: not about one field
    std::string_view nome_campo;  // the layout's name of that field
    std::string_view regra;       // the rule's short name
    Gravidade gravidade = Gravidade::Erro;
    std::string_view mensagem;    // 8-bit text, one line
};

struct Resumo {
    std::uint64_t linhas = 0;
    std::uint64_t erros = 0;
    std::uint64_t avisos = 0;
};

struct Verificador;
struct Tabelas_Oficiais;

// A rule of the registry: its name, its severity, its check of a line (handed the lines of the
// registers it reads, registros in regras.def's terms; the line says how far it could be read) and,
// for the rules that keep state, the check at the file's end; then what --regras shows: its family, the published rules it follows (the
// labels of the rule digest the checker was written from, with their confidence tags) and one
// line of description (8-bit text).
struct Regra {
    std::string_view nome;
    Gravidade gravidade;
    void (*verifica)(Verificador&, const Linha&);
    void (*fim)(Verificador&);
    std::string_view registros;
    std::string_view familia;
    std::string_view rotulo;
    std::string_view etiqueta;
    std::string_view descricao;
    // Empty for a rule the checker checks. Otherwise the published rule is one no check of a file
    // can judge, and this says why (8-bit text): an entry of the map of the published rules, with
    // no checks and no findings, that --regras shows as not checked.
    std::string_view motivo = {};
    bool Verificada() const { return motivo.empty(); }
};

// Every rule: the rules checked, in the order they run on each line, then the published rules that
// are not checked.
std::span<const Regra> Regras();

// ---- Reports --------------------------------------------------------------------------------------
enum class Forma : std::uint8_t {
    Compilador,  // ARQUIVO:LINHA: erro: I250 campo 05 (IND_DC): "X" não é D nem C [indicador]
    JSON,        // one object per finding, {"falha": {...}} for what stopped the check, then
                 // {"resumo": {...}}; always UTF-8
};

// Writes findings in one form and hands the text, a piece at a time, to escreve.
struct Relator {
    Forma forma = Forma::Compilador;
    bool utf8 = false;                  // 8-bit texts read as Windows-1252, in UTF-8 (a terminal); JSON always is
    std::string_view fim_linha = "\n";
    std::string_view arquivo;           // the name shown; in JSON read as Windows-1252 unless it is UTF-8 already
    bool (*escreve)(void* destino, std::string_view texto) = nullptr;  // false: the report cannot be written
    void* destino = nullptr;
    std::string pendente;               // not yet handed to escreve
    bool iniciado = false;              // the form's heading is written
    bool falhou = false;
};

void Relata(Relator& relator, const Achado& achado);
void Relata_Resumo(Relator& relator, const Resumo& resumo);
// A line of its own, in the relator's form: what stopped the check ("ARQUIVO: erro: TEXTO" in the
// compiler form, {"falha": {...}} in JSON).
void Relata_Falha(Relator& relator, std::string_view texto);
// The same from a program that has already told the failure on standard error: given again only in
// a form whose report a script reads whole (JSON), so that it sees why the report stops.
void Relata_Falha_Dita(Relator& relator, std::string_view texto);
// A listing of rules (--regras: the registry's), one a line: in the compiler form
// "NOME  GRAVIDADE  FAMILIA  [ETIQUETA]  ROTULOS: DESCRICAO", its first four columns as wide as their
// longest entry in the list, so that they stay aligned whatever the names; in JSON one object a rule.
void Relata_Regras(Relator& relator, std::span<const Regra> regras);
// Hands over what is pending. False when any write failed.
bool Esvazia(Relator& relator);

// ---- Checking ---------------------------------------------------------------------------------
struct Opcoes {
    // Codes of the municipality list (Codigos_Municipios); null skips the municipality rule.
    const std::vector<std::string>* municipios = nullptr;
    // The official code tables (verificacao/tabelas.h, Carrega_Tabelas); null skips the rules that
    // read them.
    const Tabelas_Oficiais* tabelas = nullptr;
    // Names of rules turned off: they still run (others read what they remember) but report
    // nothing and count nothing. A name no rule has is ignored here; callers check names with
    // Procura_Regra.
    std::vector<std::string> sem;
};

// The rule of that name, or null.
const Regra* Procura_Regra(std::string_view nome);

// Checks the file, reporting every finding in file order, except those that need what follows
// (an entry's sums, the counts of 9900, what is missing), which come when their group or the file
// ends, with the line they concern. resumo holds what was read even when the reading failed.
Leitura Verifica(const std::string& caminho, const Opcoes& opcoes, Relator& relator, Resumo& resumo);
// The same on a file already open for reading (plataforma::Abre_Leitura, Abre_Entrada_Padrao),
// read from where it stands; the caller closes it.
Leitura Verifica_Aberto(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo);

// The library's export: checks caminho_arquivo and writes the compiler form, with CR LF line ends,
// to caminho_relatorio (replaced). The municipality list is diretorio_entrada's municipio.res; an
// empty directory text skips that rule. The number of errors, or -1 when the file cannot be read,
// the list cannot be read or the report cannot be written.
// A report path that leads to the file under check, to the list, or to any of protegidos (files of
// others that must outlive the call, whether they exist yet or not), under whatever spelling or
// link, is refused with -1 before anything is created, emptied or deleted.
int Verifica_Para_Relatorio(std::string_view caminho_arquivo, std::string_view diretorio_entrada,
                            std::string_view caminho_relatorio, std::span<const std::string> protegidos = {});

}  // namespace tavrel::verificacao
