#include "apps/installer/core/Payload.h"

#include "apps/modem/ModemSchema.h"

namespace {

constexpr TPayloadFile Files[] = {
    {PayloadToneType, "INCALL", "incall.mid", TPayloadKind::Data},
    {PayloadToneType, "SMS", "sms.mid", TPayloadKind::Data},
    {PayloadDataType, "MYEXE", ManagerProgramFile, TPayloadKind::Program},
    {PayloadDataType, "MYUNIN", UninstallProgramFile, TPayloadKind::Program},
    {PayloadDataType, "MYINI", ManagerSettingsFile, TPayloadKind::UserData},
    {PayloadDataType, "MYMDB", ModemDatabaseFileName, TPayloadKind::UserData},
    {PayloadDataType, "MYDOC", UserManualFile, TPayloadKind::Data},
    {PayloadDataType, "DRIVER", DriverToolFile, TPayloadKind::Program},
    {PayloadDataType, "CONFIG", DriverSettingsFile, TPayloadKind::Data},
    {PayloadDataType, "README", DriverGuideFile, TPayloadKind::Data},
};

} // namespace

std::span<const TPayloadFile> InstallerPayload() { return Files; }
