#pragma once

class QPagedPaintDevice;
struct ReportLayout;

// Gives the device the layout's paper and orientation as a full page: the origin is the
// paper's corner, whatever margins the printer keeps.
void PreparePage(QPagedPaintDevice &device, const ReportLayout &layout);

// Paints every sheet of the layout on the device (a printer, the preview's printer, a PDF
// writer), each text clipped to its box and aligned as its field's style says. False when
// painting could not start; a layout without sheets paints nothing.
bool RenderReport(const ReportLayout &layout, QPagedPaintDevice &device);
