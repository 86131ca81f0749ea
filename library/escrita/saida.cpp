#include "saida.h"

#include "estado.h"
#include "plataforma/plataforma.h"

namespace tavrel {
namespace {

// One buffer for a line given without its line end, one for an erro.txt block: each write is a
// single append, and neither allocates once a run is warm.
std::string& Buffer_Linha() {
    static std::string buffer;
    buffer.clear();
    return buffer;
}

std::string& Buffer_Bloco() {
    static std::string buffer;
    buffer.clear();
    return buffer;
}

void Acrescenta_Secao(std::string& bloco, std::string_view titulo, const Lista& linhas) {
    bloco += Fim_Linha;
    bloco += '\t';
    bloco += titulo;
    bloco += Fim_Linha;
    for (size_t i = 0; i < linhas.Tamanho(); ++i) {
        bloco += "\t  ";
        bloco += linhas.Linha(i);
        bloco += Fim_Linha;
    }
}

// The erro.txt block of a register: an empty line, its log lines, then the sections it has.
const std::string& Monta_Bloco_Erro(const Lista* erros) {
    const Estado_Execucao& e = Execucao;
    std::string& bloco = Buffer_Bloco();
    bloco += Fim_Linha;
    bloco += e.Lista_Log.Texto();
    if (erros != nullptr && !erros->Vazia()) Acrescenta_Secao(bloco, "Erro(s) do Registro:", *erros);
    if (!e.Lista_Observacoes.Vazia()) Acrescenta_Secao(bloco, "Observação do Registro:", e.Lista_Observacoes);
    return bloco;
}

}  // namespace

void Esvazia_Listas(Lista& erros) noexcept {
    erros.Limpa();
    Execucao.Lista_Erros.Limpa();
    Execucao.Lista_Log.Limpa();
    Execucao.Lista_Observacoes.Limpa();
}

namespace {

const std::string& Caminho_De(Arquivo_Saida arquivo) {
    Estado_Execucao& e = Execucao;
    return arquivo == Arquivo_Saida::SPEDFCONT ? e.Caminho_SPEDFCONT
           : arquivo == Arquivo_Saida::Erro    ? e.Caminho_Erro
                                               : e.Caminho_Log;
}

}  // namespace

bool Acrescenta_Ou_Avisa(Arquivo_Saida arquivo, std::string_view conteudo) noexcept {
    Estado_Execucao& e = Execucao;
    const auto i = static_cast<size_t>(arquivo);
    const std::string& caminho = Caminho_De(arquivo);
    const bool gravado = e.Continuo ? plataforma::Acrescenta_Aberto(e.Abertos[i], caminho, conteudo)
                                    : plataforma::Acrescenta_Arquivo(caminho, conteudo);
    if (gravado) return true;
    ++e.Falhas_Escrita[i];
    plataforma::Exibe_Mensagem(Falha_De_Escrita, caminho);
    return false;
}

void Fecha_Saidas() noexcept {
    Estado_Execucao& e = Execucao;
    for (size_t i = 0; i < e.Abertos.size(); ++i) {
        if (e.Abertos[i] == plataforma::Aberto_Invalido) continue;
        const std::string& caminho = Caminho_De(static_cast<Arquivo_Saida>(i));
        bool no_caminho = false;
        try {
            no_caminho = plataforma::Aberto_No_Caminho(e.Abertos[i], caminho);
        } catch (...) {
            no_caminho = true;  // cannot be told for want of memory: nothing to report
        }
        if (!no_caminho) {
            ++e.Falhas_Escrita[i];
            plataforma::Exibe_Mensagem(Arquivo_Substituido, caminho);
        }
        if (!plataforma::Fecha_Aberto(e.Abertos[i])) {
            ++e.Falhas_Escrita[i];
            plataforma::Exibe_Mensagem(Falha_De_Escrita, caminho);
        }
    }
}

bool Trata_SPEDFCONT(std::string_view linha) {
    std::string& texto = Buffer_Linha();
    texto += linha;
    texto += Fim_Linha;
    return Trata_Linha_Terminada(texto);
}

bool Trata_Linha_Terminada(std::string_view linha_com_fim) {
    if (!Verifica_Inicio()) return false;
    Estado_Execucao& e = Execucao;
    // The block is put together before the line is written: from the moment the line is in the
    // file, nothing may stop the caller from counting it.
    const std::string* bloco = e.Lista_Observacoes.Vazia() ? nullptr : &Monta_Bloco_Erro(nullptr);
    const bool gravada = Acrescenta_Ou_Avisa(Arquivo_Saida::SPEDFCONT, linha_com_fim);
    if (bloco != nullptr) Acrescenta_Ou_Avisa(Arquivo_Saida::Erro, *bloco);
    Esvazia_Listas(e.Lista_Erros);
    return gravada;
}

void Grava_Erros(Lista& erros) {
    if (!Verifica_Inicio()) return;
    if (!erros.Vazia() || !Execucao.Lista_Observacoes.Vazia()) Acrescenta_Ou_Avisa(Arquivo_Saida::Erro, Monta_Bloco_Erro(&erros));
    Esvazia_Listas(erros);
}

}  // namespace tavrel
