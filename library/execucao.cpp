/*
 * Starts and ends a generation run around the single shared state. Starting sets the paths, clears
 * the lists, removes older output files and prepares the register table; ending writes the
 * statistics and then gives the lists' memory back. In between, writers ask the guard whether a
 * run is active and take the regional settings from a cache filled on first use.
 */
#include "execucao.h"

#include "estatisticas.h"
#include "tabela_registros.h"

namespace tavrel {

Estado_Execucao Execucao;

namespace {

// The swap leaves the list empty, and its old contents are destroyed with the local when the
// function returns.
void Libera(Lista& lista) {
    Lista vazia;
    std::swap(lista, vazia);
}

// Deletes an older output file of the run; the notice goes to the new erro.txt only when the old
// file is really gone, else the run would append to it while claiming it was replaced.
void Substitui(const std::string& caminho, std::string_view aviso) {
    if (!plataforma::Arquivo_Existe(caminho)) return;
    if (plataforma::Apaga_Arquivo(caminho)) {
        std::string& linha = Execucao.Lista_Observacoes.Abre();
        linha += '\t';
        linha += aviso;
        Execucao.Lista_Observacoes.Fecha();
    } else {
        plataforma::Exibe_Mensagem("Erro ao tentar escrever no arquivo " + caminho);
    }
}

}  // namespace

bool Verifica_Inicio() {
    if (!Execucao.Iniciado) {
        plataforma::Exibe_Mensagem(
            "-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro");
    }
    return Execucao.Iniciado;
}

const plataforma::Configuracao_Regional& Regional() {
    if (!Execucao.Regional_Lida) {
        Execucao.Regional = plataforma::Le_Configuracao_Regional();
        Execucao.Regional_Lida = true;
    }
    return Execucao.Regional;
}

int Inicia_SPEDFCONT(std::string_view diretorio_saida, std::string_view diretorio_entrada) {
    Estado_Execucao& e = Execucao;
    // Tested before any field changes, so a second start leaves the active run's paths and lists
    // as they are.
    if (e.Iniciado) return -1;
    e.Iniciado = true;
    // Makes the first call of Regional in this run read the settings again instead of using those
    // of the run before.
    e.Regional_Lida = false;
    e.Lista_Erros.Limpa();
    e.Lista_Log.Limpa();
    e.Lista_Observacoes.Limpa();

    constexpr char sep = plataforma::Separador_Caminho;
    const std::string saida = std::string(diretorio_saida) + sep;
    const std::string entrada = std::string(diretorio_entrada) + sep;
    e.Caminho_Erro = saida + "erro.txt";
    e.Caminho_SPEDFCONT = saida + "SPEDFCONT.txt";
    e.Caminho_Log = saida + "log.txt";
    e.Caminho_Municipio = entrada + "municipio.res";

    if (!plataforma::Diretorio_Existe(saida)) {
        plataforma::Exibe_Mensagem("Erro. Diretório de saída informado inexistente. " + saida);
        return 0;
    }
    if (!plataforma::Diretorio_Existe(entrada)) {
        plataforma::Exibe_Mensagem("Erro. Diretório de entrada informado inexistente. " + entrada);
        return 0;
    }
    if (!plataforma::Arquivo_Existe(e.Caminho_Municipio)) {
        plataforma::Exibe_Mensagem("Erro. O arquivo de entrada MUNICIPIO.RES não foi encontrado em " +
                                   e.Caminho_Municipio);
        return 0;
    }
    Substitui(e.Caminho_SPEDFCONT, "O arquivo de SPEDFCONT previamente existente foi substituído pelo novo arquivo gerado.");
    Substitui(e.Caminho_Erro, "O arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado.");
    Substitui(e.Caminho_Log, "O arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado.");
    // Comes after the old erro.txt was dealt with, so that the replacement notices are not deleted
    // along with it.
    if (!e.Lista_Observacoes.Vazia()) Grava_Erros(e.Lista_Erros);
    Inicializa_Tabela();
    return 0;
}

void Finaliza_SPEDFCONT() {
    Estado_Execucao& e = Execucao;
    if (e.Iniciado) {
        // The statistics come first, while the run still counts as active and its lists still have
        // their contents.
        Gera_Estatisticas();
        Libera(e.Lista_Erros);
        Libera(e.Lista_Log);
        Libera(e.Lista_Observacoes);
    }
    e.Iniciado = false;
}

}  // namespace tavrel
