// The DLLs are built with the win32 thread model of MinGW, which has no std::recursive_mutex; a
// critical section is recursive by nature. It is set up when the DLL loads, before any export can
// be called, and never torn down: a host thread may still be inside the library at unload.
#include <windows.h>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {

struct Secao_Critica {
    CRITICAL_SECTION secao;
    Secao_Critica() { ::InitializeCriticalSection(&secao); }
};
Secao_Critica trava;

}  // namespace

void Trava() { ::EnterCriticalSection(&trava.secao); }
void Destrava() { ::LeaveCriticalSection(&trava.secao); }

}  // namespace tavrel::plataforma
