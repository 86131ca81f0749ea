// The one door to the checker: what both of its callers (tavrel verificar and Verifica_Arquivo) share
// before a file is read. One loader of the inputs beside the file (the municipality list and the
// official tables) with one policy on what is missing, and one guard of the report's destination.
// Only how each caller tells its user differs, and each says why next to its call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "verificacao.h"
#include "verificacao/tabelas.h"

namespace tavrel::verificacao {

// What stops a check before its file is read.
enum class Falta_Entrada : std::uint8_t {
    Nenhuma,
    Lista,    // the folder's municipio.res does not read
    Tabelas,  // the folder has its tables, and one of them does not read (erro names it)
};

struct Entradas {
    std::string lista;           // the municipality list's path; empty: no input folder
    std::string pasta_tabelas;   // the official tables' folder; empty: no input folder
    std::vector<std::string> municipios;
    Tabelas_Oficiais tabelas;
    bool com_lista = false, com_tabelas = false;
    bool tabelas_ausentes = false;  // the folder has no tables: the rules that read them are not applied
    std::string erro;               // Falta_Entrada::Tabelas: which table, and why (8-bit text)
    // The options of a check with these inputs, and with the rules of sem turned off.
    Opcoes Opcoes_Da_Verificacao(std::vector<std::string> sem = {}) const;
};

// The policy on missing inputs, one for both callers: an input folder holds municipio.res, which
// must read; its "tabelas" folder may be missing altogether (files from before the tables were
// shipped check as they did then, without the rules that read them), but tables that are there
// must read. An empty folder text loads nothing and applies none of those rules.
Falta_Entrada Carrega_Entradas(std::string_view diretorio_entrada, Entradas& entradas);

// Which of the files a check reads (or that others keep) a report would overwrite.
enum class Conflito_Relatorio : std::uint8_t { Nenhum, Arquivo, Lista, Tabela, Protegido };

// Where a report goes: a path, to be created or replaced, or a file already open for writing
// (standard output). Only a regular file can be one of the files read.
struct Destino_Relatorio {
    std::string_view caminho;
    std::intptr_t aberto = -1;
};

// The file under check: its path ("" or "-" for standard input) and, when the caller opened it, the
// open file, whose identity counts even when the path leads elsewhere by then.
struct Arquivo_Verificado {
    std::string_view caminho;
    std::intptr_t aberto = -1;
};

// The one guard of a report's destination: whether it leads, under whatever spelling or link, to the
// file under check, to the inputs read, or to one of protegidos (whether they exist yet or not).
Conflito_Relatorio Confere_Destino(const Destino_Relatorio& destino, const Arquivo_Verificado& arquivo,
                                   const Entradas& entradas, std::span<const std::string> protegidos = {});

}  // namespace tavrel::verificacao
