/*
 * Writes the game's pack list, ClientZips.txt in the game's Game folder: the fixed base list of
 * the game's own packs, and optionally one more pack name after it. Applying a skin passes the
 * skin pack's name to list it, and clearing all skins passes none, so the list falls back to the
 * base packs.
 */
#include "downloads/pack_list.h"

#include "platform/storage/files.h"
#include "state/program_state.h"

namespace downloads {

// No CR LF follows the last name, so an added pack needs exactly one separator and the file ends
// without a line break.
const platform::Text BasePackList = "Aatrox.zip\r\n"
                                    "Azir.zip\r\n"
                                    "CharacterAnimations.zip\r\n"
                                    "CharacterAnimations1.zip\r\n"
                                    "CharacterAnimations2.zip\r\n"
                                    "CharacterAnimations3.zip\r\n"
                                    "CharacterAnimations4.zip\r\n"
                                    "Characters.zip\r\n"
                                    "CharacterSkins.zip\r\n"
                                    "CharacterSkins1.zip\r\n"
                                    "CharacterTextures.zip\r\n"
                                    "CharacterTextures1.zip\r\n"
                                    "CharacterTextures2.zip\r\n"
                                    "CharacterTextures3.zip\r\n"
                                    "CharacterTextures4.zip\r\n"
                                    "CharacterTextures5.zip\r\n"
                                    "CharacterTextures6.zip\r\n"
                                    "CharacterTextures7.zip\r\n"
                                    "CharacterTextures8.zip\r\n"
                                    "CharacterTextures9.zip\r\n"
                                    "Datas.zip\r\n"
                                    "Datas1.zip\r\n"
                                    "Datas2.zip\r\n"
                                    "Datas3.zip\r\n"
                                    "Jinx.zip\r\n"
                                    "Loading.zip\r\n"
                                    "Lucian.zip\r\n"
                                    "Particles.zip\r\n"
                                    "ParticleTextrues.zip\r\n"
                                    "ParticleTextrues1.zip\r\n"
                                    "ParticleTextrues2.zip\r\n"
                                    "ParticleTextrues3.zip\r\n"
                                    "ParticleTextrues4.zip\r\n"
                                    "Yasuo.zip";

bool WritePackList(const std::optional<platform::Text>& packName) {
    // Each call starts from the base list, so the file holds at most one extra pack: listing a new
    // one drops the one listed before.
    platform::Text list = BasePackList;
    // An empty name still adds CR LF, leaving an empty last line.
    if (packName)
        list += "\r\n" + *packName;
    // The game directory is read at each call. The result is the write's own outcome.
    return platform::WriteWholeFile(state::GameDirectory.Get() + "\\Game\\ClientZips.txt", list);
}

} // namespace downloads
