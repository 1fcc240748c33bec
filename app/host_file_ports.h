// Joins the runtime library's file readers to the host file table.
#pragma once

void InstallHostXmlFileAccess();
