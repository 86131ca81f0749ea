// The inputs beside the file and the guard of the report: one loader and one guard for both callers
// of the checker.
#include "verificacao/entradas.h"

#include "escrita/validadores.h"
#include "plataforma/plataforma.h"

namespace tavrel::verificacao {
namespace {

// The separator is added unconditionally, so "dados" and "tabelas" give one path with a single
// separator between them, while a folder that already ends in one gets a second.
std::string Em(std::string_view pasta, std::string_view nome) {
    std::string caminho(pasta);
    caminho += plataforma::Separador_Caminho;
    caminho += nome;
    return caminho;
}

// Every path the check reads beside the file, with what it is.
template <typename Visita>
void Para_Cada_Entrada(const Entradas& entradas, Visita visita) {
    // Carrega_Entradas sets both paths before it reads anything, so the inputs are visited even
    // when loading them failed. An empty path means no input folder, and visiting it would compare
    // the report with a made-up name.
    if (!entradas.lista.empty()) visita(entradas.lista, Conflito_Relatorio::Lista);
    if (entradas.pasta_tabelas.empty()) return;
    for (const std::string& nome : Arquivos_Das_Tabelas()) visita(Em(entradas.pasta_tabelas, nome), Conflito_Relatorio::Tabela);
}

// Such a path names standard input rather than a file, so the callers must not compare the report
// with its text.
bool Entrada_Padrao(std::string_view caminho) { return caminho.empty() || caminho == "-"; }

// A report path: compared by name as well as by identity, for files that do not exist yet.
Conflito_Relatorio Confere_Caminho(const std::string& relatorio, const Arquivo_Verificado& arquivo,
                                   const Entradas& entradas, std::span<const std::string> protegidos) {
    // The order of the tests decides the answer when a path matches twice: a report that is both
    // the file under check and a protected file counts as Arquivo.
    if (!Entrada_Padrao(arquivo.caminho)) {
        const std::string caminho(arquivo.caminho);
        if (relatorio == caminho || plataforma::Mesmo_Destino(relatorio, caminho)) return Conflito_Relatorio::Arquivo;
    }
    // This also covers an input given as "-" when the caller passes it open, which the path test
    // above skips.
    if (arquivo.aberto != plataforma::Leitura_Invalida && plataforma::Aberto_No_Caminho(arquivo.aberto, relatorio))
        return Conflito_Relatorio::Arquivo;
    Conflito_Relatorio achado = Conflito_Relatorio::Nenhum;
    Para_Cada_Entrada(entradas, [&](const std::string& entrada, Conflito_Relatorio o_que) {
        // The visit has no early exit, so the test of achado keeps the first match and spares the
        // later lookups.
        if (achado == Conflito_Relatorio::Nenhum && plataforma::Mesmo_Destino(relatorio, entrada)) achado = o_que;
    });
    if (achado != Conflito_Relatorio::Nenhum) return achado;
    for (const std::string& protegido : protegidos) {
        if (relatorio == protegido || plataforma::Mesmo_Destino(relatorio, protegido)) return Conflito_Relatorio::Protegido;
    }
    return Conflito_Relatorio::Nenhum;
}

// A report already open: only a regular file can be one of the files read, and then by identity.
Conflito_Relatorio Confere_Aberto(std::intptr_t aberto, const Arquivo_Verificado& arquivo, const Entradas& entradas,
                                  std::span<const std::string> protegidos) {
    plataforma::Identidade escrita;
    if (!plataforma::Regular(aberto) || !plataforma::Identidade_Aberto(aberto, escrita)) return Conflito_Relatorio::Nenhum;
    // A path whose identity cannot be read counts as no match: the report is open and so exists,
    // and a path that leads nowhere cannot be it.
    const auto e_ele = [&escrita](const std::string& caminho) {
        plataforma::Identidade lida;
        return plataforma::Identidade_Caminho(caminho, lida) && lida == escrita;
    };
    plataforma::Identidade lida;
    // The open file decides whenever there is one; the path is looked up only without it, and
    // standard input that was not passed open is not compared.
    if (arquivo.aberto != plataforma::Leitura_Invalida ? plataforma::Identidade_Aberto(arquivo.aberto, lida) && lida == escrita
                                                        : !Entrada_Padrao(arquivo.caminho) && e_ele(std::string(arquivo.caminho)))
        return Conflito_Relatorio::Arquivo;
    Conflito_Relatorio achado = Conflito_Relatorio::Nenhum;
    Para_Cada_Entrada(entradas, [&](const std::string& entrada, Conflito_Relatorio o_que) {
        if (achado == Conflito_Relatorio::Nenhum && e_ele(entrada)) achado = o_que;
    });
    if (achado != Conflito_Relatorio::Nenhum) return achado;
    for (const std::string& protegido : protegidos) {
        if (e_ele(protegido)) return Conflito_Relatorio::Protegido;
    }
    return Conflito_Relatorio::Nenhum;
}

}  // namespace

// The options point into this object instead of copying the list and the tables, so it must
// outlive them and stay in place. A pointer is set only for an input that was loaded.
Opcoes Entradas::Opcoes_Da_Verificacao(std::vector<std::string> sem) const {
    Opcoes opcoes;
    if (com_lista) opcoes.municipios = &municipios;
    if (com_tabelas) opcoes.tabelas = &tabelas;
    opcoes.sem = std::move(sem);
    return opcoes;
}

// Both paths are filled in before the first read, because Verifica_Para_Relatorio calls
// Confere_Destino before it acts on the result: a report must not replace an input that failed to
// load.
Falta_Entrada Carrega_Entradas(std::string_view diretorio_entrada, Entradas& entradas) {
    if (diretorio_entrada.empty()) return Falta_Entrada::Nenhuma;
    entradas.lista = Em(diretorio_entrada, "municipio.res");
    entradas.pasta_tabelas = Em(diretorio_entrada, "tabelas");
    std::string conteudo;
    if (!plataforma::Le_Arquivo(entradas.lista, conteudo)) return Falta_Entrada::Lista;
    entradas.municipios = Codigos_Municipios(conteudo);
    entradas.com_lista = true;
    switch (Carrega_Tabelas(entradas.pasta_tabelas, entradas.tabelas, entradas.erro)) {
        case Carga::Lidas: entradas.com_tabelas = true; break;
        // Absent tables are no failure: com_tabelas stays false, so Opcoes_Da_Verificacao sets no
        // tables.
        case Carga::Ausentes: entradas.tabelas_ausentes = true; break;
        case Carga::Ilegiveis: return Falta_Entrada::Tabelas;
    }
    return Falta_Entrada::Nenhuma;
}

Conflito_Relatorio Confere_Destino(const Destino_Relatorio& destino, const Arquivo_Verificado& arquivo,
                                   const Entradas& entradas, std::span<const std::string> protegidos) {
    // An open destination takes precedence, and its caminho is then ignored.
    if (destino.aberto != plataforma::Leitura_Invalida) return Confere_Aberto(destino.aberto, arquivo, entradas, protegidos);
    return Confere_Caminho(std::string(destino.caminho), arquivo, entradas, protegidos);
}

}  // namespace tavrel::verificacao
