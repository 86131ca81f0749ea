// Without a presenter from the host, a message is a modal box with an OK button, as the hosts'
// users have always seen it: the call waits until the user closes it. MB_TASKMODAL keeps the
// host's windows disabled meanwhile even though we have no window handle of our own to own the box.
#include <windows.h>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {

void Exibe_Mensagem_Padrao(const std::string& texto) {
    // The texts are Latin-1, which is the ANSI code page of the Brazilian Windows hosts run on.
    ::MessageBoxA(nullptr, texto.c_str(), "Tavrel", MB_OK | MB_TASKMODAL);
}

}  // namespace tavrel::plataforma
