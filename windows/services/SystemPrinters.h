#pragma once

// The printer list of the printing system (CUPS queues through QPrinterInfo).
void InstallSystemPrinters();
