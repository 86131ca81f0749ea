// An FCONT file read back into the calls that write it again: each line the scanner hands over
// becomes the line of a calls file (|CODE|arg1|...|, as `tavrel gerar` reads it), and every field the
// writer would refuse or write otherwise than the file has it is named, so that nothing changes
// without a word. What the writer does with a text is asked of the writer's own field rules
// (Escreve_Campo), never copied here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "escrita/tipos_leiaute.h"
#include "leitura/linha.h"

namespace tavrel::leitura {

// What the writer makes of the text it receives as a register's argument i: the field it writes
// (valor, without its bar) and the message of the first of the row's checks that refuses it (empty: none).
// The dates the writer reads by the regional settings are read the Brazilian way (DD/MM/AAAA). The
// municipality check reads codigos (Codigos_Municipios) and is skipped when it is null.
// valor is reused from call to call: the answer is the refusal's message.
std::string_view Escreve_Campo(const Leiaute& leiaute, size_t i, std::string_view recebido, std::string& valor,
                               const std::vector<std::string>* codigos = nullptr);

// True when the writer writes the text received as argument i as it is and reads no date in it: the
// common case, told without building the field. recusa is then as Escreve_Campo's answer.
bool Escreve_Como_Esta(const Leiaute& leiaute, size_t i, std::string_view recebido, std::string_view& recusa,
                       const std::vector<std::string>* codigos = nullptr);

// The file's text of a field as its writer's argument: a DDMMAAAA date the writer reads regionally
// becomes DD/MM/AAAA; the bytes that would cut or end a calls line (NUL, CR, LF), which the writer
// drops anyway, are left out.
void Acrescenta_Argumento(std::string& destino, const Campo& campo, std::string_view texto);

struct Opcoes_Chamadas {
    bool retifica = false;
    std::string recibo;                              // with retifica: M020's NRO_REC_ANTERIOR
    const std::vector<std::string>* codigos = nullptr;  // the municipality list, if one was read
};

// Why the whole file cannot be turned into calls.
enum class Impedimento : std::uint8_t { Nenhum, Nao_FCONT, Sem_M020 };

// One file's conversion, line after line. Text is 8-bit Windows-1252, the file's own bytes.
class Conversor {
public:
    explicit Conversor(Opcoes_Chamadas opcoes);

    // Appends the line's call (and, before a new block, its comments) to saida; names each problem
    // through avisos. False when the file cannot be one to convert (its first line is not an FCONT's
    // 0000): then stop reading.
    bool Converte(const Linha& linha);
    // After the last line: the problems that only the whole file shows (a rectification without its
    // M020).
    Impedimento Conclui();

    std::string saida;  // the calls not yet taken by the caller, LF line ends
    struct Aviso {
        std::uint64_t linha;
        std::string texto;  // "campo CNPJ: ...", or why the line was not converted
    };
    std::vector<Aviso> avisos;  // the problems not yet taken by the caller
    Impedimento impedimento = Impedimento::Nenhum;

private:
    void Avisa(std::uint64_t linha, std::string texto);
    void Campos_Da_Linha(const Linha& linha, const Perfil& perfil);
    void Avisa_Recusa(std::uint64_t linha, const Leiaute& leiaute, const Campo& campo, std::string_view recusa,
                      std::string_view valor);

    Opcoes_Chamadas opcoes_;
    bool primeira_ = true;
    char bloco_ = '\0';
    bool m020_ = false;
    std::vector<std::int64_t> contagens_;  // lines of each register, by its place in the profiles
    std::vector<bool> calculado_visto_;    // a call of a computed register already out
    std::string argumento_;
};

// The reason an Impedimento gives, 8-bit text.
std::string_view Descreve(Impedimento impedimento);

// True when the rectification's receipt fits M020's NRO_REC_ANTERIOR as it is; otherwise motivo
// says why (8-bit text).
bool Recibo_Cabe(std::string_view recibo, std::string& motivo);

}  // namespace tavrel::leitura
