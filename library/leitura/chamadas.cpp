/*
 * Turns the lines of a read FCONT file into text calls of the register writers, and predicts what
 * the writers would do with them. Converte takes the lines in file order, drops those it cannot
 * convert with a warning, and hands the others to Campos_Da_Linha. Each field is tried first as it
 * stands; otherwise it is turned into an argument and run through the writer's own formatting, and
 * any difference or refusal becomes a warning. The text and the warnings build up in the
 * converter, and Conclui, called after the last line, says whether the result can be used.
 */
#include "leitura/chamadas.h"

#include <algorithm>
#include <charconv>

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/validadores.h"
#include "leitura/perfis.h"
#include "plataforma/plataforma.h"

namespace tavrel::leitura {
namespace {

std::string Numero(std::int64_t n) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

// A value between quotes, its control bytes as \xNN: a report line stays one line on a terminal.
std::string Cita(std::string_view texto) {
    std::string r = "\"";
    for (const char c : texto) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // pass for control bytes.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            constexpr char hex[] = "0123456789ABCDEF";
            r += "\\x";
            // High half first, then low half: byte 0x1F gives digits 1 and F, so \x1F.
            r += hex[b >> 4];
            r += hex[b & 15];
        } else {
            r += c;
        }
    }
    return r + "\"";
}

// A check's message without its code and its colon: "-3   Unidade da Federação Inválida : " is
// "Unidade da Federação Inválida".
std::string_view Motivo(std::string_view mensagem) {
    while (!mensagem.empty() && (mensagem.front() == '-' || (mensagem.front() >= '0' && mensagem.front() <= '9') ||
                                 mensagem.front() == ' '))
        mensagem.remove_prefix(1);
    while (!mensagem.empty() && (mensagem.back() == ' ' || mensagem.back() == ':')) mensagem.remove_suffix(1);
    return mensagem;
}

// What each block holds, said before its first call; the computed registers are calls without
// arguments, which the writer fills in.
std::string_view Comentario_Bloco(char bloco) {
    switch (bloco) {
        case '0': return "# Bloco 0: abertura: período (datas DD/MM/AAAA), nome, CNPJ, UF, IE, município, IM e indicadores.\n";
        case 'I': return "# Bloco I: plano de contas, centros de custo, saldos, lançamentos com suas partidas e saldos\n"
                         "# antes do encerramento. I990 vem sem argumentos: a biblioteca conta as linhas do bloco.\n";
        case 'J': return "# Bloco J: signatários da escrituração. J990 vem sem argumentos: a biblioteca conta as linhas.\n";
        case 'M': return "# Bloco M: parte fiscal: qualificação e tipo da escrituração, saldos fiscais e resultado do\n"
                         "# período. M990 vem sem argumentos: a biblioteca conta as linhas do bloco.\n";
        case '9': return "# Bloco 9: controle e encerramento. 9900, 9990 e 9999 vêm sem argumentos: a biblioteca calcula\n"
                         "# as contagens de cada registro e as linhas do bloco e do arquivo.\n";
    }
    return "";
}

constexpr std::string_view Cabecalho =
    "# Chamadas lidas de um arquivo FCONT por tavrel chamadas: tavrel gerar grava com elas o mesmo\n"
    "# arquivo. Cada linha chama um escritor da biblioteca, |CODIGO|argumento 1|argumento 2|...|, com os\n"
    "# argumentos na ordem da função RegistroCODIGO (tavrel leiaute CODIGO os descreve).\n";

const Leiaute& M020() {
    // Looked up once and kept. The converter recognises M020 by this row's address, so the table
    // must hold the row, and the profiles must point to that same object and not to a copy.
    static const Leiaute& m020 = *leiautes::Procura("M020");
    return m020;
}
constexpr size_t Tipo_Escrit = 1, Nro_Rec_Anterior = 2;  // M020's fields, from 0

}  // namespace

namespace {

Formato Formato_De(const Campo& campo) {
    return campo.tipo == Tipo_Campo::Alfanumerico ? Formato::Alfanumerico : Formato::Numerico;
}

// The size of a CPF_CNPJ field follows from the value: 11 filtered characters or fewer, even none,
// give 11, and 12 or more give 14.
int Tamanho_De(const Campo& campo, std::string_view recebido) {
    if (campo.tipo != Tipo_Campo::CPF_CNPJ) return campo.tamanho;
    return Filtra_Numerico(recebido).size() > 11 ? 14 : 11;
}

// The row's checks of field i on the value written, with its bar: the message of the first that
// refuses it.
std::string_view Checa(const Leiaute& leiaute, size_t i, std::string_view com_barra,
                       const std::vector<std::string>* codigos) {
    for (const Checagem& v : leiaute.checagens) {
        // An empty field arrives here as the bar alone, which is what a check meant for filled
        // fields skips.
        if (static_cast<size_t>(v.campo) != i || (v.so_preenchido && com_barra == "|")) continue;
        bool aceito = true;
        if (v.aceita == vCod_Municipio) {
            // The writer reads the run's list; without a list at hand there is nothing to judge by.
            if (codigos != nullptr) aceito = Municipio_Listado(*codigos, com_barra.substr(0, com_barra.size() - 1));
        } else {
            aceito = v.aceita(com_barra);
        }
        if (!aceito) return v.mensagem;
    }
    return {};
}

}  // namespace

// Leaves the value as it would be written, without its bar, in valor, and returns the message of
// the refusing check or an empty text. valor is filled in either case, and recebido must not point
// into it, as it is cleared before the formatting reads recebido.
std::string_view Escreve_Campo(const Leiaute& leiaute, size_t i, std::string_view recebido, std::string& valor,
                               const std::vector<std::string>* codigos) {
    // The writer's own steps for one field (protocolo.cpp): the regional date read, the field
    // formatted and cut to its size, then the row's checks on the formatted value with its bar.
    const Campo& campo = leiaute.campos[i];
    thread_local std::string data;
    if (campo.data == Data::Convertida) {
        data.assign(recebido);
        // The conversion works in a copy because recebido only views the caller's text. The
        // Brazilian convention is fixed to match the DD/MM/YYYY form that Acrescenta_Argumento
        // produces, whatever the machine's settings.
        Converte_Data(data, plataforma::Configuracao_Brasileira);
        recebido = data;
    }
    thread_local Lista eco, observacoes;
    valor.clear();
    Formata_Campo(recebido, Formato_De(campo), Tamanho_De(campo, recebido), Rotulo{campo.rotulo, leiaute.largura_rotulo},
                  valor, {eco, observacoes}, Eco::Adiada);
    // Observations are of no use here. They are emptied after each field because the list outlives
    // the call and would otherwise grow.
    if (!observacoes.Vazia()) observacoes.Limpa();
    // Must come before the bar is removed, since the checks expect the value with it.
    const std::string_view recusa = Checa(leiaute, i, valor, codigos);
    if (!valor.empty()) valor.pop_back();
    return recusa;
}

// The shortcut for a field the writer would leave unchanged. False means that Escreve_Campo has to
// work the value out, and recusa is then left untouched; true means that recusa holds the verdict
// of the row's checks, empty when they accept.
bool Escreve_Como_Esta(const Leiaute& leiaute, size_t i, std::string_view recebido, std::string_view& recusa,
                       const std::vector<std::string>* codigos) {
    const Campo& campo = leiaute.campos[i];
    if (campo.data == Data::Convertida || !Escrito_Como_Esta(recebido, Formato_De(campo), Tamanho_De(campo, recebido)))
        return false;
    recusa = {};
    // The loop only finds out whether the field has a check at all, so the copy with the bar is
    // made just for those fields. Checa goes through all the row's checks itself, hence the break
    // after one call.
    for (const Checagem& v : leiaute.checagens) {
        if (static_cast<size_t>(v.campo) != i) continue;
        thread_local std::string com_barra;
        com_barra.assign(recebido);
        com_barra += Separador_Campo;
        recusa = Checa(leiaute, i, com_barra, codigos);
        break;
    }
    return true;
}

void Acrescenta_Argumento(std::string& destino, const Campo& campo, std::string_view texto) {
    // Eight digits are the file's form of a date, and the argument needs slashes: 31122008 becomes
    // 31/12/2008. Whether the date exists is not judged here, and any other text goes on to the
    // general path.
    if (campo.data == Data::Convertida && texto.size() == 8 &&
        texto.find_first_not_of("0123456789") == std::string_view::npos) {
        destino.append(texto.substr(0, 2)).append(1, '/').append(texto.substr(2, 2)).append(1, '/').append(texto.substr(4));
        return;
    }
    // A call is one line of text, so a line break inside an argument would split it; these
    // characters and NUL are dropped.
    const auto corta = [](char c) { return c == '\0' || c == '\r' || c == '\n'; };
    if (std::none_of(texto.begin(), texto.end(), corta)) {
        destino.append(texto);
        return;
    }
    for (const char c : texto) {
        if (!corta(c)) destino += c;
    }
}

std::string_view Descreve(Impedimento impedimento) {
    switch (impedimento) {
        case Impedimento::Nenhum: return "";
        case Impedimento::Nao_FCONT: return "a primeira linha não é o registro 0000 de um arquivo FCONT (|0000|LALU|...|)";
        case Impedimento::Sem_M020: return "o arquivo não tem o registro M020, onde a retificadora se declara";
    }
    return "";
}

// Accepts a receipt only if M020 would hold it unchanged. On false, motivo says why; on true, it
// is left as it was.
bool Recibo_Cabe(std::string_view recibo, std::string& motivo) {
    const Leiaute& m020 = M020();
    const Campo& campo = m020.campos[Nro_Rec_Anterior];
    if (recibo.empty() || Em_Branco(recibo)) {
        motivo = "o recibo está vazio";
        return false;
    }
    if (recibo.size() > static_cast<size_t>(campo.tamanho)) {
        motivo = "o campo " + std::string(campo.nome) + " do M020 tem até " + Numero(campo.tamanho) +
                 " caracteres, e o recibo tem " + Numero(static_cast<std::int64_t>(recibo.size()));
        return false;
    }
    std::string valor;
    // The returned refusal is ignored, because only the formatted value is compared with the
    // receipt.
    Escreve_Campo(m020, Nro_Rec_Anterior, recibo, valor);
    // Line breaks are tested separately because Campos_Da_Linha appends the receipt as it is,
    // without the filtering that other arguments get.
    if (valor != recibo || recibo.find_first_of("\r\n") != std::string_view::npos) {
        motivo = "o campo " + std::string(campo.nome) + " do M020 não guarda o recibo como está: seria gravado " +
                 Cita(valor) + " (brancos no início, |, ! e caracteres de controle ficam de fora)";
        return false;
    }
    return true;
}

Conversor::Conversor(Opcoes_Chamadas opcoes)
    : opcoes_(std::move(opcoes)), contagens_(Os_Perfis().todos.size()), calculado_visto_(Os_Perfis().todos.size()) {}

void Conversor::Avisa(std::uint64_t linha, std::string texto) { avisos.push_back({linha, std::move(texto)}); }

// Returns false only when the first line is not that of an FCONT file; a later line that cannot be
// converted costs a warning and the reading goes on. The tests are ordered so that the profile is
// known to exist before it is used.
bool Conversor::Converte(const Linha& linha) {
    if (primeira_) {
        primeira_ = false;
        // The field count is tested before campos[1] is read, as a line may have fewer than two
        // fields.
        if (!linha.sintaxe || linha.codigo != "0000" || linha.quantos < 2 || linha.campos[1] != "LALU") {
            impedimento = Impedimento::Nao_FCONT;
            return false;
        }
        saida += Cabecalho;
    }
    if (linha.longa) {
        Avisa(linha.numero, "linha longa demais (mais de " + Numero(Maximo_Linha) + " bytes); não convertida");
        return true;
    }
    if (!linha.sintaxe) {
        Avisa(linha.numero, "linha fora do formato |REGISTRO|campo|...|; não convertida");
        return true;
    }
    if (linha.perfil == nullptr) {
        Avisa(linha.numero, "registro desconhecido " + Cita(linha.codigo) + "; linha não convertida");
        return true;
    }
    const Perfil& perfil = *linha.perfil;
    const Leiaute& leiaute = *perfil.leiaute;
    // Campos_Da_Linha reads one field for each column of the row without testing the count again,
    // so an incomplete line must stop here.
    if (!linha.completa) {
        Avisa(linha.numero, "o registro " + std::string(leiaute.codigo) + " tem " + Numero(static_cast<std::int64_t>(perfil.total)) +
                                " campos, a linha tem " + Numero(static_cast<std::int64_t>(linha.quantos)) +
                                "; linha não convertida");
        return true;
    }
    // Reached only by lines that passed the tests above, so a block whose lines were all dropped
    // gets no heading.
    if (leiaute.bloco != bloco_) {
        saida += '\n';
        bloco_ = leiaute.bloco;
        saida += Comentario_Bloco(bloco_);
    }
    const auto slot = static_cast<size_t>(perfil.slot);
    // The computed registers take no argument: one call writes them all (the whole 9900 set) with the
    // counts of what was written.
    if (Argumentos_Do_Escritor(leiaute) == 0) {
        if (calculado_visto_[slot]) return true;
        calculado_visto_[slot] = true;
        saida.append(1, '|').append(leiaute.codigo).append("|\n");
        return true;
    }
    const int maximo = Maximo_Do_Escritor(leiaute);
    // Only rows with a positive limit are counted. With a limit of 1, the second record brings the
    // count to 2 and gets the warning, but it is still converted.
    if (maximo > 0 && ++contagens_[slot] > maximo) {
        Avisa(linha.numero, std::string(leiaute.codigo) + ": o gravador recusará este registro: só aceita " + Numero(maximo) +
                                (maximo == 1 ? " no arquivo" : " por arquivo"));
    }
    // Set only for an M020 that is really converted; one dropped above counts as absent when
    // Conclui looks for it.
    if (&leiaute == &M020()) m020_ = true;
    saida.append(1, '|').append(leiaute.codigo).append(1, '|');
    Campos_Da_Linha(linha, perfil);
    saida += '\n';
    return true;
}

// Writes the arguments of one call, each followed by its bar. The position in the line and the
// index in the row run apart: position 0 is the register code, and a constant field takes position
// 1, so argument 0 is read from position 2 with a constant and from position 1 without.
void Conversor::Campos_Da_Linha(const Linha& linha, const Perfil& perfil) {
    const Leiaute& leiaute = *perfil.leiaute;
    size_t posicao = 1;  // in linha.campos
    if (!leiaute.constante.empty()) {
        // The constant is no argument, as the writer supplies it; a different value in the file
        // can only be reported.
        if (linha.campos[posicao] != leiaute.constante) {
            Avisa(linha.numero, "campo " + std::string(leiaute.nome_constante) + ": o gravador escreverá " +
                                    Cita(leiaute.constante) + " (o arquivo tem " + Cita(linha.campos[posicao]) + ")");
        }
        ++posicao;
    }
    const bool retifica = opcoes_.retifica && &leiaute == &M020();
    thread_local std::string valor;
    for (size_t i = 0; i < leiaute.campos.size(); ++i, ++posicao) {
        const Campo& campo = leiaute.campos[i];
        // For a rectification these two values come from the options. What the file has there is
        // neither read nor compared, so no warning arises from it.
        if (retifica && (i == Tipo_Escrit || i == Nro_Rec_Anterior)) {
            saida += i == Tipo_Escrit ? std::string_view("1") : std::string_view(opcoes_.recibo);
            saida += '|';
            continue;
        }
        const std::string_view texto = linha.campos[posicao];
        std::string_view recusa;
        if (Escreve_Como_Esta(leiaute, i, texto, recusa, opcoes_.codigos)) {
            // Nearly every field: the file's text is the argument, and the writer writes it as it is.
            saida.append(texto);
            saida += '|';
            if (!recusa.empty()) Avisa_Recusa(linha.numero, leiaute, campo, recusa, texto);
            continue;
        }
        // An offset and not a pointer, because appending may move the buffer. The view is taken
        // after the append, and nothing is added to saida while Escreve_Campo reads it.
        const size_t inicio = saida.size();
        Acrescenta_Argumento(saida, campo, texto);
        recusa = Escreve_Campo(leiaute, i, std::string_view(saida).substr(inicio), valor, opcoes_.codigos);
        saida += '|';
        // Compares with the file's text, not with the argument, so a date that only gained slashes
        // and is written back as eight digits gives no warning.
        if (valor != texto) {
            Avisa(linha.numero, "campo " + std::string(campo.nome) + ": o gravador escreverá " + Cita(valor) +
                                    " (o arquivo tem " + Cita(texto) + ")");
        }
        // Independent of the difference above: one field can give both warnings, and this one
        // quotes the value as it would be written.
        if (!recusa.empty()) Avisa_Recusa(linha.numero, leiaute, campo, recusa, valor);
    }
}

void Conversor::Avisa_Recusa(std::uint64_t linha, const Leiaute& leiaute, const Campo& campo, std::string_view recusa,
                             std::string_view valor) {
    Avisa(linha, "campo " + std::string(campo.nome) + ": o gravador recusará o registro " + std::string(leiaute.codigo) +
                     " (" + std::string(Motivo(recusa)) + ": " + Cita(valor) + ")");
}

Impedimento Conversor::Conclui() {
    // An impediment found while reading stays, and calling this again gives the same answer.
    if (impedimento != Impedimento::Nenhum) return impedimento;
    // Still set when no line ever arrived, so an empty file is reported as not being FCONT.
    if (primeira_) impedimento = Impedimento::Nao_FCONT;
    else if (opcoes_.retifica && !m020_) impedimento = Impedimento::Sem_M020;
    return impedimento;
}

}  // namespace tavrel::leitura
