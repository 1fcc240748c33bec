/*
 * Each call goes through its own short-lived tInterfaceDataStorage and passes the record number by
 * address; a ReadItem result of 0 counts as found.
 */
#include "sonar/records/sonar_record_io.h"

#include "storage/settings/interface_data_storage.h"

bool ReadSonarRecord(u32 record, u16 item, tPackedOptions& out) {
    tInterfaceDataStorage storage;
    return storage.ReadItem(&record, i16(item), out) == 0;
}

void WriteSonarRecord(u32 record, u16 item, tPackedOptions& content) {
    tInterfaceDataStorage storage;
    storage.WriteItem(&record, item, content);
}

void SaveSonarRecord(u32 record, u16 item) {
    tInterfaceDataStorage storage;
    storage.SaveItem(&record, item);
}
