#include "protocolo.h"

#include <array>
#include <charconv>
#include <string>

#include "campos.h"
#include "estado.h"
#include "saida.h"
#include "tabela_registros.h"

namespace tavrel {
namespace {

// The most fields one register writer formats (M155 has 33): what a call takes, not what a line of
// a file read may hold (the reader's Maximo_Campos_Lidos).
constexpr size_t Maximo_Argumentos = 40;

std::string Texto_Numero(long long n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

void Adiciona_Ocorrencia(Lista& destino, const Leiaute& leiaute) {
    if (!leiaute.mensagem_ocorrencia.empty()) {
        destino.Adiciona(leiaute.mensagem_ocorrencia);
        return;
    }
    std::string& linha = destino.Abre();
    linha += "-1   Só deve haver 1(um) Registro";
    linha += leiaute.codigo;
    linha += " no arquivo do SPEDFCONT : Função Registro";
    linha += leiaute.codigo;
    linha += " chamada mais de 1(uma) vez";
    destino.Fecha();
}

// The file must hold at least one line of every required type; the last slot is not examined.
void Avisa_Obrigatorios_Ausentes(std::string_view proprio) {
    for (int i = 0; i < Total_Slots - 1; ++i) {
        const Info_Registro& slot = Tabela_Registros[i];
        if (!slot.Obrigatorio || slot.Qtd_Gravados != 0 || slot.Codigo == proprio) continue;
        std::string& linha = Execucao.Lista_Observacoes.Abre();
        linha += '-';
        linha += Texto_Numero(i + 1);
        linha += " Registro";
        linha += slot.Codigo;
        linha += " obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo";
        Execucao.Lista_Observacoes.Fecha();
    }
}

// Writes the finished text and empties the lists, whatever happens: out of memory nothing was
// written, as the text is put together before anything goes to a file.
// A line that could not be written has no erro.txt line: its reason for Ultima_Recusa is the
// message the presenter got.
bool Grava_Linhas(std::string_view linhas) noexcept {
    try {
        if (Trata_Linha_Terminada(linhas)) return true;
        Anota_Falha_De_Escrita(Falha_De_Escrita, Execucao.Caminho_SPEDFCONT);
        return false;
    } catch (...) {
        Esvazia_Listas(Execucao.Lista_Erros);
        return false;
    }
}

void Grava_Recusado() noexcept {
    try {
        Grava_Erros(Execucao.Lista_Erros);
    } catch (...) {
        Esvazia_Listas(Execucao.Lista_Erros);
    }
}

// The last step of every writer: the line to the file, or the register to erro.txt. The line comes
// with its CR LF already. The counters follow the file: a line that did not reach it counts as
// refused and makes no other register required.
int Conclui(Info_Registro& slot, const Leiaute& leiaute, std::string_view linha) noexcept {
    Estado_Execucao& e = Execucao;
    if (!e.Lista_Observacoes.Vazia()) ++slot.Qtd_Observados;
    if (!e.Lista_Erros.Vazia()) {
        ++slot.Qtd_Rejeitados;
        Anota_Recusa(e.Lista_Erros);
        Grava_Recusado();
        return -1;
    }
    if (!Grava_Linhas(linha)) {
        ++slot.Qtd_Rejeitados;
        return -1;
    }
    ++slot.Qtd_Gravados;
    if (leiaute.desvio == Desvio::Exige_I051) Tabela_Registros[Indice_Registro("I051")].Obrigatorio = true;
    return 0;
}

int Escreve_Comum(const Leiaute& leiaute, std::initializer_list<const char*> argumentos) {
    if (!Verifica_Inicio()) return -1;
    Estado_Execucao& e = Execucao;
    if (!leiaute.cabecalho.empty()) e.Lista_Log.Adiciona(leiaute.cabecalho);
    if (leiaute.campos.size() > Maximo_Argumentos) return -1;

    // Reused from call to call: a register call then allocates nothing once the run is warm.
    static std::string linha;
    linha.assign(1, '|');
    linha += leiaute.codigo;
    linha += '|';
    if (!leiaute.constante.empty()) {
        linha += leiaute.constante;
        linha += '|';
    }

    std::string calculado;
    if (leiaute.desvio == Desvio::Contagem_Bloco) calculado = Texto_Numero(leiaute.acrescimo + Linhas_Gravadas(leiaute.bloco));
    if (leiaute.desvio == Desvio::Total_Arquivo) calculado = Texto_Numero(leiaute.acrescimo + Linhas_Gravadas('\0'));

    // What each field received, for the echo lines, which are written only when the register's block
    // goes to erro.txt (most registers never do). Filled for every field before they are read, so
    // left uninitialised: clearing them would cost more than formatting a short register.
    std::array<std::string_view, Maximo_Argumentos> recebidos;
    std::array<std::string_view::size_type, Maximo_Argumentos + 1> inicio;
    std::array<bool, Maximo_Argumentos> ecoa;
    std::string datas[2];  // no register has more than two converted dates
    size_t proxima_data = 0;
    const char* const* argumento = argumentos.begin();
    for (size_t i = 0; i < leiaute.campos.size(); ++i) {
        const Campo& campo = leiaute.campos[i];
        std::string_view recebido = calculado;
        if (calculado.empty()) {
            recebido = i < argumentos.size() && argumento[i] != nullptr ? std::string_view(argumento[i]) : "";
        }
        if (campo.data == Data::Convertida && proxima_data < std::size(datas)) {
            std::string& data = datas[proxima_data++];
            data.assign(recebido);
            Converte_Data(data, Regional());
            recebido = data;
        }
        Formato formato = campo.tipo == Tipo_Campo::Alfanumerico ? Formato::Alfanumerico : Formato::Numerico;
        int tamanho = campo.tamanho;
        if (campo.tipo == Tipo_Campo::CPF_CNPJ) tamanho = Filtra_Numerico(recebido).size() > 11 ? 14 : 11;
        recebidos[i] = recebido;
        inicio[i] = linha.size();
        ecoa[i] = Formata_Campo(recebido, formato, tamanho, Rotulo{campo.rotulo, leiaute.largura_rotulo}, linha,
                                {e.Lista_Log, e.Lista_Observacoes}, Eco::Adiada);
    }
    inicio[leiaute.campos.size()] = linha.size();
    const auto valor = [&](size_t campo) {
        return std::string_view(linha).substr(inicio[campo], inicio[campo + 1] - inicio[campo]);
    };

    Info_Registro& slot = Tabela_Registros[Indice_Registro(leiaute.codigo)];
    // 0000's limit is its slot's occurrence class; every other register's, its row's own number.
    const int maximo = leiaute.maximo_escritor == Pela_Ocorrencia ? (slot.Ocorrencia == "1" ? 1 : 0) : leiaute.maximo_escritor;
    const bool repetido = maximo > 0 && slot.Qtd_Gravados >= maximo;
    if (repetido) {
        Adiciona_Ocorrencia(leiaute.desvio == Desvio::Total_Arquivo ? e.Lista_Observacoes : e.Lista_Erros, leiaute);
    }
    for (const Checagem& v : leiaute.checagens) {
        const std::string_view formatado = valor(static_cast<size_t>(v.campo));
        if (v.so_preenchido && formatado == "|") continue;
        if (v.aceita(formatado)) continue;
        std::string& erro = e.Lista_Erros.Abre();
        erro += v.mensagem;
        erro += formatado;
        e.Lista_Erros.Fecha();
    }
    if (leiaute.desvio == Desvio::Total_Arquivo) Avisa_Obrigatorios_Ausentes(leiaute.codigo);

    if (!e.Lista_Erros.Vazia() || !e.Lista_Observacoes.Vazia()) {
        for (size_t i = 0; i < leiaute.campos.size(); ++i) {
            const Rotulo rotulo{leiaute.campos[i].rotulo, leiaute.largura_rotulo};
            if (ecoa[i]) Acrescenta_Eco(e.Lista_Log, rotulo, recebidos[i], valor(i));
        }
    }
    linha += Fim_Linha;
    return Conclui(slot, leiaute, linha);
}

// One line per register type written so far, in table order; the type's own slot is raised in its
// turn instead, and three fixed lines close the set. The set reaches the file in one piece, so that
// it is there whole or not at all, and the counter moves only when it is.
int Escreve_Totais_9900(const Leiaute& leiaute) {
    if (!Verifica_Inicio()) return -1;
    Estado_Execucao& e = Execucao;
    e.Lista_Log.Adiciona(leiaute.cabecalho);
    Info_Registro& proprio = Tabela_Registros[Indice_Registro(leiaute.codigo)];
    const Rotulo rotulo_codigo{leiaute.campos[0].rotulo, leiaute.largura_rotulo};
    const Rotulo rotulo_total{leiaute.campos[1].rotulo, leiaute.largura_rotulo};
    const Anotacoes anotacoes{e.Lista_Log, e.Lista_Observacoes};
    static std::string conjunto;
    conjunto.clear();
    std::int32_t gravados = proprio.Qtd_Gravados;
    for (const Info_Registro& slot : Tabela_Registros) {
        const bool e_proprio = &slot == &proprio;
        if ((e_proprio ? gravados : slot.Qtd_Gravados) <= 0) continue;
        if (e_proprio) {
            ++gravados;
            continue;
        }
        conjunto += "|9900|";
        Formata_Campo(slot.Codigo, Formato::Alfanumerico, leiaute.campos[0].tamanho, rotulo_codigo, conjunto,
                      anotacoes);
        Formata_Campo(Texto_Numero(slot.Qtd_Gravados), Formato::Numerico, leiaute.campos[1].tamanho, rotulo_total,
                      conjunto, anotacoes);
        conjunto += Fim_Linha;
        ++gravados;
    }
    conjunto += "|9900|9900|";
    conjunto += Texto_Numero(static_cast<long long>(gravados) + 2);
    conjunto += "|\r\n|9900|9990|1|\r\n|9900|9999|1|\r\n";

    if (!e.Lista_Observacoes.Vazia()) ++proprio.Qtd_Observados;
    if (!Grava_Linhas(conjunto)) {
        ++proprio.Qtd_Rejeitados;
        return -1;
    }
    proprio.Qtd_Gravados = gravados + 1;
    return 0;
}

}  // namespace

int Escreve_Registro(const Leiaute& leiaute, std::initializer_list<const char*> argumentos) {
    Comeca_Chamada_Registro();
    try {
        if (leiaute.desvio == Desvio::Totais_9900) return Escreve_Totais_9900(leiaute);
        return Escreve_Comum(leiaute, argumentos);
    } catch (...) {
        // Out of memory while the register was being put together, before anything was written: it
        // is refused like one whose line failed to reach the file, and the next call starts clean.
        Esvazia_Listas(Execucao.Lista_Erros);
        if (Execucao.Iniciado) ++Tabela_Registros[Indice_Registro(leiaute.codigo)].Qtd_Rejeitados;
        return -1;
    }
}

}  // namespace tavrel
