#include "ui/sound/commentary.h"

#include "ui/sound/player_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace {

// The sound plugin stands beside the program in the build tree and in its
// own directory under the library directory once installed; both are found
// from the program's own place, so an installed tree can be moved.
std::unique_ptr<CommentaryPlayer> loadPlayer()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString fileName = QStringLiteral(PREVODNIK_SOUND_PLUGIN);
    for (const QString &path :
         {programDir.filePath(fileName),
          programDir.filePath(QStringLiteral(PREVODNIK_SOUND_PLUGIN_DIR "/") + fileName)}) {
        // The plugin stays loaded once the loader is gone.
        QPluginLoader loader(QDir::cleanPath(path));
        if (const auto *factory = qobject_cast<CommentaryPlayerFactory *>(loader.instance()))
            return factory->createPlayer();
    }
    return nullptr;
}

} // namespace

Commentary::Commentary(QObject *parent) : QObject(parent) {}

Commentary::~Commentary() = default;

void Commentary::play()
{
    if (!m_pluginTried) {
        m_pluginTried = true;
        m_player = loadPlayer();
    }
    if (m_player)
        m_player->play();
}

void Commentary::stop()
{
    if (m_player)
        m_player->stop();
}
