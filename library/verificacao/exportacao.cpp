// The library's export: the check of a file into a report file.
#include <climits>

#include "escrita/lista.h"
#include "plataforma/plataforma.h"
#include "escrita/validadores.h"
#include "verificacao.h"
#include "verificacao/leitor.h"
#include "verificacao/tabelas.h"

namespace tavrel::verificacao {

int Verifica_Para_Relatorio(std::string_view caminho_arquivo, std::string_view diretorio_entrada,
                            std::string_view caminho_relatorio, std::span<const std::string> protegidos) {
    const std::string arquivo(caminho_arquivo);
    const std::string relatorio(caminho_relatorio);
    if (relatorio.empty()) return -1;
    const std::string lista = diretorio_entrada.empty()
                                  ? std::string()
                                  : std::string(diretorio_entrada) + plataforma::Separador_Caminho + "municipio.res";

    // The file is opened first, without waiting for it, so that the report is compared with the very
    // file that is read; then nothing is created, emptied or deleted until the report path is known
    // to lead to none of the files the call reads or that others keep.
    plataforma::Falha_Abertura falha = plataforma::Falha_Abertura::Nenhuma;
    const std::intptr_t aberto = plataforma::Abre_Leitura(arquivo, falha);
    const Fecha_Ao_Sair fecha{aberto};
    if (relatorio == arquivo || plataforma::Mesmo_Destino(relatorio, arquivo)) return -1;
    if (aberto != plataforma::Leitura_Invalida && plataforma::Aberto_No_Caminho(aberto, relatorio)) return -1;
    if (!lista.empty() && plataforma::Mesmo_Destino(relatorio, lista)) return -1;
    const std::string pasta_tabelas =
        diretorio_entrada.empty() ? std::string() : std::string(diretorio_entrada) + plataforma::Separador_Caminho + "tabelas";
    if (!pasta_tabelas.empty()) {
        for (const std::string& nome : Arquivos_Das_Tabelas()) {
            if (plataforma::Mesmo_Destino(relatorio, pasta_tabelas + plataforma::Separador_Caminho + nome)) return -1;
        }
    }
    for (const std::string& protegido : protegidos) {
        if (relatorio == protegido || plataforma::Mesmo_Destino(relatorio, protegido)) return -1;
    }
    // Whatever stands at the report path goes, a link included, rather than being written through.
    if (!plataforma::Apaga_Arquivo(relatorio) && plataforma::Arquivo_Existe(relatorio)) return -1;

    Relator r;
    r.fim_linha = Fim_Linha;
    r.arquivo = caminho_arquivo;
    r.destino = const_cast<std::string*>(&relatorio);
    r.escreve = [](void* destino, std::string_view texto) {
        return plataforma::Acrescenta_Arquivo(*static_cast<const std::string*>(destino), texto);
    };

    std::vector<std::string> municipios;
    Opcoes opcoes;
    if (!lista.empty()) {
        std::string conteudo;
        if (!plataforma::Le_Arquivo(lista, conteudo)) {
            Relata_Falha(r, "lista de municípios ilegível: " + lista);
            Esvazia(r);
            return -1;
        }
        municipios = Codigos_Municipios(conteudo);
        opcoes.municipios = &municipios;
    }
    // A folder without the tables checks as before they were shipped: the rules that read them
    // are not applied. Tables that are there but do not read stop the check, as the list does.
    Tabelas_Oficiais tabelas;
    if (!pasta_tabelas.empty()) {
        std::string erro;
        switch (Carrega_Tabelas(pasta_tabelas, tabelas, erro)) {
            case Carga::Lidas: opcoes.tabelas = &tabelas; break;
            case Carga::Ausentes: break;
            case Carga::Ilegiveis:
                Relata_Falha(r, erro);
                Esvazia(r);
                return -1;
        }
    }
    Resumo resumo;
    const Leitura leitura = aberto == plataforma::Leitura_Invalida
                                ? Leitura_De(falha)
                                : Le_E_Verifica(aberto, opcoes, r, resumo, plataforma::Le_Primeiro_Bloco);
    if (leitura != Leitura::Lido) {
        Relata_Falha(r, Descreve(leitura));
        Esvazia(r);
        return -1;
    }
    Relata_Resumo(r, resumo);
    if (!Esvazia(r)) return -1;
    return resumo.erros > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(resumo.erros);
}

}  // namespace tavrel::verificacao
