#include "verificar.h"

#include "gerar.h"
#include "terminal.h"
#include "verificacao.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/plataforma.h"
#include "validadores.h"

namespace tavrel::cli {
namespace {

bool Escreve_Saida_Padrao(void*, std::string_view texto) {
    return std::fwrite(texto.data(), 1, texto.size(), stdout) == texto.size();
}

}  // namespace

int Verificar(const Opcoes_Verificar& opcoes) {
    const std::string lista = (opcoes.entrada / "municipio.res").string();
    std::string conteudo;
    if (!plataforma::Le_Arquivo(lista, conteudo)) {
        std::fprintf(stderr, "tavrel: lista de municípios não encontrada: %s\n", lista.c_str());
        return Saida_Erro;
    }
    const std::vector<std::string> municipios = Codigos_Municipios(conteudo);
    verificacao::Opcoes o;
    o.municipios = &municipios;

    const std::string arquivo = opcoes.arquivo.string();
    verificacao::Relator relator;
    relator.forma = opcoes.json ? verificacao::Forma::JSON : verificacao::Forma::Compilador;
    relator.utf8 = true;
    relator.arquivo = arquivo;
    relator.escreve = Escreve_Saida_Padrao;
    verificacao::Resumo resumo;
    const verificacao::Leitura leitura = verificacao::Verifica(arquivo, o, relator, resumo);
    if (leitura != verificacao::Leitura::Lido) {
        verificacao::Esvazia(relator);
        std::fflush(stdout);
        std::fprintf(stderr, "tavrel: %s: %s\n", arquivo.c_str(), Latin1_Para_Utf8(verificacao::Descreve(leitura)).c_str());
        return Saida_Erro;
    }
    verificacao::Relata_Resumo(relator, resumo);
    if (!verificacao::Esvazia(relator) || std::fflush(stdout) != 0) return Saida_Erro;
    return resumo.erros > 0 ? Saida_Recusados : Saida_Ok;
}

}  // namespace tavrel::cli
