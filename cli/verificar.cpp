#include "verificar.h"

#include "gerar.h"
#include "terminal.h"
#include "ferramentas.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>


namespace tavrel::cli {
namespace {

// The system's reason for the first write to standard output that failed.
int erro_saida = 0;

bool Escreve_Saida_Padrao(void*, std::string_view texto) {
    if (std::fwrite(texto.data(), 1, texto.size(), stdout) == texto.size()) return true;
    if (erro_saida == 0) erro_saida = errno;
    return false;
}

// Hands over what standard output still holds. A report that did not reach it (a full disk, a
// closed pipe) is said on standard error: the exit code alone would leave a script guessing.
bool Esvazia_Saida(bool ja_falhou) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (erro_saida == 0) erro_saida = errno;
        ja_falhou = true;
    }
    if (ja_falhou) {
        std::fprintf(stderr, "tavrel: não foi possível escrever o relatório na saída padrão: %s\n",
                     erro_saida != 0 ? std::strerror(erro_saida) : "falha de escrita");
    }
    return !ja_falhou;
}

}  // namespace

int Verificar(const Opcoes_Verificar& opcoes) {
    if (opcoes.regras) {
        verificacao::Relator relator;
        relator.forma = opcoes.json ? verificacao::Forma::JSON : verificacao::Forma::Compilador;
        relator.utf8 = true;
        relator.escreve = Escreve_Saida_Padrao;
        verificacao::Relata_Regras(relator, verificacao::Regras());
        const bool escrito = verificacao::Esvazia(relator);
        return Esvazia_Saida(!escrito) ? Codigo_Ok : Codigo_Erro;
    }
    // The checker's one loader and policy; this door tells what it found on standard error, where a
    // person running the command looks, and a missing tables folder as a warning: the check goes on
    // without the rules that read them, which the person should know.
    verificacao::Entradas entradas;
    switch (verificacao::Carrega_Entradas(opcoes.entrada.string(), entradas)) {
        case verificacao::Falta_Entrada::Nenhuma: break;
        case verificacao::Falta_Entrada::Lista:
            std::fprintf(stderr, "tavrel: lista de municípios não encontrada: %s\n", entradas.lista.c_str());
            return Codigo_Erro;
        case verificacao::Falta_Entrada::Tabelas:
            std::fprintf(stderr, "tavrel: %s\n", Latin1_Para_Utf8(entradas.erro).c_str());
            return Codigo_Erro;
    }
    if (entradas.tabelas_ausentes) {
        std::fprintf(stderr, "tavrel: aviso: tabelas oficiais não encontradas em %s; as regras que as consultam não "
                             "foram aplicadas\n", entradas.pasta_tabelas.c_str());
    }
    const verificacao::Opcoes o = entradas.Opcoes_Da_Verificacao(opcoes.sem);

    const std::string arquivo = opcoes.arquivo.string();
    const bool da_entrada_padrao = arquivo == "-";
    const std::string nome = da_entrada_padrao ? "entrada padrão" : arquivo;

    // A report appended to the file it is about would be read back as more of that file, without end;
    // one written over the list or a table would spoil the next check.
    const verificacao::Arquivo_Verificado verificado{arquivo, da_entrada_padrao ? Descritor_Nativo(stdin) : -1};
    switch (verificacao::Confere_Destino({{}, Descritor_Nativo(stdout)}, verificado, entradas)) {
        case verificacao::Conflito_Relatorio::Nenhum: break;
        case verificacao::Conflito_Relatorio::Arquivo:
            std::fprintf(stderr, "tavrel: a saída padrão é o próprio arquivo verificado (%s); redirecione-a para outro arquivo\n",
                         nome.c_str());
            return Codigo_Erro;
        default:
            std::fprintf(stderr, "tavrel: a saída padrão é um dos arquivos que a verificação lê em %s; redirecione-a para "
                                 "outro arquivo\n", opcoes.entrada.string().c_str());
            return Codigo_Erro;
    }

    verificacao::Relator relator;
    relator.forma = opcoes.json ? verificacao::Forma::JSON : verificacao::Forma::Compilador;
    relator.utf8 = true;
    relator.arquivo = arquivo;
    relator.escreve = Escreve_Saida_Padrao;
    verificacao::Resumo resumo;
    const verificacao::Leitura leitura = ferramentas::Verifica_Caminho(arquivo, o, relator, resumo);
    if (leitura != verificacao::Leitura::Lido) {
        verificacao::Relata_Falha_Dita(relator, verificacao::Descreve(leitura));
        const bool escrito = verificacao::Esvazia(relator);
        Esvazia_Saida(!escrito);
        std::fprintf(stderr, "tavrel: %s: %s\n", nome.c_str(), Latin1_Para_Utf8(verificacao::Descreve(leitura)).c_str());
        return Codigo_Erro;
    }
    verificacao::Relata_Resumo(relator, resumo);
    const bool escrito = verificacao::Esvazia(relator);
    if (!Esvazia_Saida(!escrito)) return Codigo_Erro;
    return resumo.erros > 0 ? Codigo_Recusados : Codigo_Ok;
}

}  // namespace tavrel::cli
