/* Writes tone_440hz_250ms.ogg: 0.25 s of a 440 Hz sine at half amplitude, mono, 22050 Hz,
   Ogg Vorbis at the lowest quality. Not part of the build; rerun it to remake the file:
     cc make_tone_ogg.c -o /tmp/make_tone_ogg $(pkg-config --cflags --libs vorbisenc vorbis ogg) -lm
     /tmp/make_tone_ogg tone_440hz_250ms.ogg */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>

enum { kRate = 22050, kFrames = kRate / 4 };

static void WritePages(ogg_stream_state* os, FILE* out, int flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) {
    fwrite(page.header, 1, (size_t)page.header_len, out);
    fwrite(page.body, 1, (size_t)page.body_len, out);
  }
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FILE* out = fopen(argv[1], "wb");
  if (!out) return 1;

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, -0.1f) != 0) return 1;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 440);

  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  WritePages(&os, out, 1);

  float** buffer = vorbis_analysis_buffer(&vd, kFrames);
  for (int i = 0; i < kFrames; ++i)
    buffer[0][i] = 0.5f * (float)sin(2.0 * M_PI * 440.0 * i / kRate);
  vorbis_analysis_wrote(&vd, kFrames);
  vorbis_analysis_wrote(&vd, 0);

  ogg_packet packet;
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, NULL);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      WritePages(&os, out, 0);
    }
  }
  WritePages(&os, out, 1);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  fclose(out);
  return 0;
}
