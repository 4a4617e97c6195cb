#pragma once

// Loads Qt's own texts (the field's context menu, the buttons of message
// boxes) in the user's language, from the translations installed with Qt.
// The program's own texts are Czech whatever the language. Without a
// translation for the language Qt's texts stay English. The layout stays left
// to right whatever the language.
void loadQtTranslations();
