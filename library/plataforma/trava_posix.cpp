/*
 * Serialises the library's exports with one process-wide recursive mutex.
 */
#include <mutex>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {
std::recursive_mutex trava;
}

void Trava() { trava.lock(); }
void Destrava() { trava.unlock(); }

}  // namespace tavrel::plataforma
