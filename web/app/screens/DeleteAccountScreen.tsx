/** The stand-alone account-deletion page ("/delete-account"). */
import { DeletionPage } from '../../account/manage/DeletionPage';

export default function DeleteAccountScreen() {
  return <DeletionPage />;
}
