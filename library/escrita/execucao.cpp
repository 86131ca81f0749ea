#include "execucao.h"

#include <string>
#include <utility>

#include "estatisticas.h"
#include "saida.h"
#include "tabela_registros.h"

namespace tavrel {
namespace {

void Libera(Lista& lista) noexcept {
    Lista vazia;
    std::swap(lista, vazia);
}

// Deletes an older output file of the run; the notice goes to the new erro.txt only when the old
// file is really gone. False when it is still there: the run would append to it.
bool Substitui(const std::string& caminho, std::string_view aviso) {
    if (!plataforma::Arquivo_Existe(caminho)) return true;
    if (!plataforma::Apaga_Arquivo(caminho)) {
        plataforma::Exibe_Mensagem(Falha_De_Escrita, caminho);
        return false;
    }
    std::string& linha = Execucao.Lista_Observacoes.Abre();
    linha += '\t';
    linha += aviso;
    Execucao.Lista_Observacoes.Fecha();
    return true;
}

}  // namespace

int Inicia_SPEDFCONT(std::string_view diretorio_saida, std::string_view diretorio_entrada) {
    Estado_Execucao& e = Execucao;
    if (e.Iniciado) return -1;
    Esvazia_Listas(e.Lista_Erros);

    // Until every check has passed nothing of the run exists: a failed start leaves no run, and
    // the host may fix the directory and start again at once.
    constexpr char sep = plataforma::Separador_Caminho;
    const std::string saida = std::string(diretorio_saida) + sep;
    const std::string entrada = std::string(diretorio_entrada) + sep;
    std::string caminho_erro = saida + "erro.txt";
    std::string caminho_spedfcont = saida + "SPEDFCONT.txt";
    std::string caminho_log = saida + "log.txt";
    std::string caminho_municipio = entrada + "municipio.res";

    if (!plataforma::Diretorio_Existe(saida)) {
        plataforma::Exibe_Mensagem("Erro. Diretório de saída informado inexistente. ", saida);
        return -2;
    }
    // A folder where no file can be created would give a run whose every call fails to write.
    std::string motivo;
    if (!plataforma::Aceita_Arquivos_Novos(saida, motivo)) {
        plataforma::Exibe_Mensagem("Não é possível criar arquivos no diretório de saída informado. ",
                                   saida + ": " + motivo);
        return -2;
    }
    if (!plataforma::Diretorio_Existe(entrada)) {
        plataforma::Exibe_Mensagem("Erro. Diretório de entrada informado inexistente. ", entrada);
        return -2;
    }
    if (!plataforma::Arquivo_Existe(caminho_municipio)) {
        plataforma::Exibe_Mensagem("Erro. O arquivo de entrada MUNICIPIO.RES não foi encontrado em ",
                                   caminho_municipio);
        return -2;
    }
    // A file already deleted stays deleted: the run was replacing it.
    if (!Substitui(caminho_spedfcont, "O arquivo de SPEDFCONT previamente existente foi substituído pelo novo arquivo gerado.") ||
        !Substitui(caminho_erro, "O arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado.") ||
        !Substitui(caminho_log, "O arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado.")) {
        Esvazia_Listas(e.Lista_Erros);
        return -2;
    }

    e.Caminho_Erro = std::move(caminho_erro);
    e.Caminho_SPEDFCONT = std::move(caminho_spedfcont);
    e.Caminho_Log = std::move(caminho_log);
    e.Caminho_Municipio = std::move(caminho_municipio);
    e.Regional_Lida = false;
    e.Falhas_Escrita = {};
    e.Continuo = e.Continuo_Pedido;
    Inicializa_Tabela();
    ++e.Numero;
    e.Iniciado = true;
    if (!e.Lista_Observacoes.Vazia()) {
        try {
            Grava_Erros(e.Lista_Erros);
        } catch (...) {
            Esvazia_Listas(e.Lista_Erros);  // out of memory: the run goes on without its notices
        }
    }
    return 0;
}

int Define_Modo_Continuo(bool continuo) noexcept {
    Estado_Execucao& e = Execucao;
    if (e.Iniciado) return -1;
    e.Continuo_Pedido = continuo;
    return 0;
}

void Finaliza_SPEDFCONT() noexcept {
    Estado_Execucao& e = Execucao;
    if (e.Iniciado) {
        // The run ends even when its statistics cannot be written, for want of memory or of a
        // writable log.txt; the host can then start the next one.
        try {
            Gera_Estatisticas();
        } catch (...) {
        }
        // Per call again before the files are let go: a presenter that writes from a message of
        // the closing opens and closes its own file, and leaves no file held open after the run.
        e.Continuo = false;
        e.Continuo_Pedido = false;
        Fecha_Saidas();
        Libera(e.Lista_Erros);
        Libera(e.Lista_Log);
        Libera(e.Lista_Observacoes);
    }
    e.Iniciado = false;
}

}  // namespace tavrel
