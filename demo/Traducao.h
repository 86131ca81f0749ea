// The window is a Brazilian program: Qt's own texts (the file dialog, the edit boxes' context
// menu, the standard buttons) come from Qt's Brazilian Portuguese translation whatever the user's
// locale, as the window's own texts do.
#pragma once

// Installs Qt's pt_BR translation (qtbase_pt_BR.qm: from Qt's translations folder, Debian's
// qt6-translations-l10n, or a "translations" folder beside the program) in the running
// application. False when no translation file is found; Qt's texts then stay in English.
bool Instala_Traducao_Qt();
