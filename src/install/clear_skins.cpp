#include "install/clear_skins.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_record.h"
#include "downloads/pack_list.h"
#include "platform/storage/record_db.h"

namespace install {

void ClearAllSkins() {
    catalogue::WalkHeroRecords(
        [](int record) { platform::DbWriteFieldOf(record, catalogue::AppliedSkinField, 0); });
    // A list that cannot be written shows nothing here: the hero list is filled all the same.
    downloads::WritePackList();
    catalogue::FillHeroList();
}

} // namespace install
