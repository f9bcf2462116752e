import { callerOf, define, refuse, textOf } from './api.js';
import { sql } from './database.js';

/** Phones send photos of a few kilobytes. */
export const LARGEST_PHOTO = 4 << 20;

/** Parse Server's file store. */
export const photoStore = {
  createFile: (name, bytes) => sql`INSERT INTO vesk_photos VALUES (${name}, ${bytes})`,
  deleteFile: name => sql`DELETE FROM vesk_photos WHERE name = ${name}`,
  async getFileData(name) {
    const [photo] = await sql`SELECT bytes FROM vesk_photos WHERE name = ${name}`;
    if (!photo) throw new Error('There is no such photo.');
    return photo.bytes;
  },
  getFileLocation: (config, name) =>
    `${config.publicServerURL}/files/${config.applicationId}/${encodeURIComponent(name)}`,
};

Parse.Cloud.beforeSave(Parse.File, request => {
  callerOf(request);
  // A streamed upload has no size yet.
  if (!(request.fileSize > 0 && request.fileSize <= LARGEST_PHOTO)) {
    refuse('FILE_SAVE_ERROR', 'Invalid file upload.');
  }
});

// Called by the photo's receiver, whose right to it is knowing its name.
define('deletepic', async (caller, { filename }) => {
  await photoStore.deleteFile(textOf(filename));
  return 'OK';
});
