// The library's export: the check of a file into a report file.
#include <climits>

#include "escrita/lista.h"
#include "leitura/abertura.h"
#include "plataforma/plataforma.h"
#include "verificacao.h"
#include "verificacao/entradas.h"
#include "verificacao/leitor.h"

namespace tavrel::verificacao {

int Verifica_Para_Relatorio(std::string_view caminho_arquivo, std::string_view diretorio_entrada,
                            std::string_view caminho_relatorio, std::span<const std::string> protegidos) {
    const std::string arquivo(caminho_arquivo);
    const std::string relatorio(caminho_relatorio);
    if (relatorio.empty()) return -1;

    // The file is opened first, without waiting for it, so that the report is compared with the very
    // file that is read; then nothing is created, emptied or deleted until the report path is known
    // to lead to none of the files the call reads or that others keep.
    plataforma::Falha_Abertura falha = plataforma::Falha_Abertura::Nenhuma;
    const std::intptr_t aberto = plataforma::Abre_Leitura(arquivo, falha);
    const leitura::Fecha_Ao_Sair fecha{aberto};
    Entradas entradas;
    const Falta_Entrada falta = Carrega_Entradas(diretorio_entrada, entradas);
    if (Confere_Destino({relatorio}, {arquivo, aberto}, entradas, protegidos) != Conflito_Relatorio::Nenhum) return -1;
    // Whatever stands at the report path goes, a link included, rather than being written through.
    if (!plataforma::Apaga_Arquivo(relatorio) && plataforma::Arquivo_Existe(relatorio)) return -1;

    Relator r;
    r.fim_linha = Fim_Linha;
    r.arquivo = caminho_arquivo;
    r.destino = const_cast<std::string*>(&relatorio);
    r.escreve = [](void* destino, std::string_view texto) {
        return plataforma::Acrescenta_Arquivo(*static_cast<const std::string*>(destino), texto);
    };

    // This door tells what stops the check in the report itself, the one text its caller reads, and
    // answers -1; tables that are not there are not said, as the export has documented from the
    // start: its report holds findings and counts only.
    switch (falta) {
        case Falta_Entrada::Nenhuma: break;
        case Falta_Entrada::Lista:
            Relata_Falha(r, "lista de municípios ilegível: " + entradas.lista);
            Esvazia(r);
            return -1;
        case Falta_Entrada::Tabelas:
            Relata_Falha(r, entradas.erro);
            Esvazia(r);
            return -1;
    }
    const Opcoes opcoes = entradas.Opcoes_Da_Verificacao();
    Resumo resumo;
    const Leitura leitura = aberto == plataforma::Leitura_Invalida
                                ? leitura::Leitura_De(falha)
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
